// panelshot <asset folder> <picture>: the intermission that the desktop shows in place of a
// rewarded video, over the table, 3 s into its countdown (the README's picture).
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "platform/desktop/DesktopPanel.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: panelshot <asset folder> <picture>\n");
        return 2;
    }
    eng::FileUtils::getInstance().setAssetRoot(std::string(argv[1]) + "/");
    eng::RunOptions options;
    options.kind = eng::BackendKind::Offscreen;
    options.shots = {{argv[2], 3.0}};
    std::string error;
    std::unique_ptr<eng::Backend> backend = eng::createBackend(options, error);
    if (!backend) {
        std::fprintf(stderr, "panelshot: %s\n", error.c_str());
        return 1;
    }
    eng::Backend::setCurrent(backend.get());
    eng::Director& director = eng::Director::getInstance();
    director.setDesignResolutionSize(960, 1600);
    director.setAnimationInterval(1.0 / 60);
    eng::Scene* scene = eng::Scene::create();
    if (eng::Sprite* table = eng::Sprite::create("qmImage/badak/bg1.jpg")) {
        table->setAnchorPoint({0, 0});
        scene->addChild(table);
    }
    director.runWithScene(scene);
    director.mainLoop(0); // the scene runs before the panel joins it
    if (!DesktopPanel::showIntermission([](bool) {})) return 1;
    const int code = eng::runLoop(*backend, options);
    director.reset();
    eng::Backend::setCurrent(nullptr);
    return code;
}
