// gostop: the game on the desktop, in a window, offscreen or headless.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "platform/JavaLayer.h"
#include "platform/desktop/DesktopJavaLayer.h"

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool setUpFolders(const RunSettings& settings) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoot(withSlash(settings.assetDir.empty() ? eng::FileUtils::defaultAssetRoot() : settings.assetDir));
    if (!files.isFileExist(files.fullPathForFilename("font/font.ttf")))
        std::fprintf(stderr, "gostop: no game assets in '%s' (point --assets at the asset folder)\n",
                     files.getAssetRoot().c_str());
    std::string save =
        settings.saveDir.empty() ? eng::FileUtils::defaultWritablePath("gostop-morabi") : withSlash(settings.saveDir);
    if (!eng::FileUtils::createDirectories(save)) {
        std::fprintf(stderr, "gostop: cannot create the save folder '%s'\n", save.c_str());
        return false;
    }
    files.setWritablePath(save);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    RunSettings settings;
    std::string error;
    switch (CommandLine::Parse(argc, argv, settings, error)) {
    case CommandLine::Result::Help:
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    case CommandLine::Result::Error:
        std::fprintf(stderr, "gostop: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    case CommandLine::Result::Run:
        break;
    }
    if (!setUpFolders(settings)) return 1;

    eng::RunOptions run = CommandLine::ToRunOptions(settings);
    std::unique_ptr<eng::Backend> backend = eng::createBackend(run, error);
    if (!backend) {
        if (run.kind == eng::BackendKind::Window)
            std::fprintf(stderr, "gostop: cannot open a window (%s); try --offscreen or --headless\n", error.c_str());
        else
            std::fprintf(stderr, "gostop: cannot start: %s\n", error.c_str());
        return 1;
    }
    eng::Backend::setCurrent(backend.get());
    eng::AudioEngine::setDevice(backend->createAudio());
    JavaLayer::Set(std::make_unique<DesktopJavaLayer>(DesktopJavaLayer::Options::fromEnvironment()));

    AppDelegate::applicationDidFinishLaunching();
    int code = eng::runLoop(*backend, run);

    eng::Director::getInstance().reset();
    eng::AudioEngine::end();
    JavaLayer::Set(nullptr);
    eng::Backend::setCurrent(nullptr);
    return code;
}
