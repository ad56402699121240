/*
 * Serves screens and the platform layer from one shared instance: value queries, toasts from a
 * fixed message table, backgrounds, a shake action and the busy indicator. Constructing the
 * instance also hooks the version number into the save record's layer. The display helpers keep no
 * pointers to what they build; they attach nodes to the caller's parent, and the busy indicator is
 * found again by tag when it is taken down.
 */
#include "app/AppManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bridge/JNI_Tool.h"
#include "economy/G.h"
#include "presentation/CDraw.h"
#include "presentation/ZemLayer.h"
#include "presentation/board/GameBar.h"
#include "util/Format.h"
#include "util/TxUtil.h"

namespace {

// Positions in this table are what callers pass: the network errors use 1, 3 and 4, the busy
// indicator 7 and 8. Append new texts at the end, because an insertion would shift every later
// message.
const char* const kMessages[] = {
    "고스톱 모라비",
    "네트워크 연결을 확인해 주세요.",
    "네트워크 연결이 해제됐습니다.",
    "광고 로드 실패.다시 시도해 주세요.",
    "광고 시청을 취소했어요.",
    "광고 시청 성공!",
    "설정이 저장되었습니다.(다음 판부터 적용)",
    "게임데이터 백업하기",
    "게임데이터 불러오기",
    "게임데이터 백업 완료.",
    "게임데이터 백업 실패. 서버가 응답하지 않습니다.",
    "불러오기 실패.백업된 게임데이터가 없습니다.",
    "불러오기 실패. 서버가 응답하지 않습니다.",
    "자동치기 취소.",
};
constexpr int kMessageCount = (int)(sizeof(kMessages) / sizeof(kMessages[0]));

constexpr int kKeyRunningScene = 1001;
constexpr const char* kFont = "font/font.ttf";
// These tags are the only link between make_proc_bar and stop_proc_bar, so they must not be used
// for other children of the same parent.
constexpr int kTagProcSpinner = 5001;
constexpr int kTagProcText = 5002;
constexpr int kTagProcBlind = 5003;

std::string backgroundFile(int number) { return FormatText("bg%d.jpg", number); }

// A record's setting outside the tables there are shows the nearest table, not a black one.
int backgroundSetting(int index) {
    // Only the record's setting is clamped. An index of zero or more passes through as given, even
    // if it lies outside the range of tables.
    return index < 0 ? std::clamp(G::GetInstance()->m_i배경설정, kBackgroundLow, kBackgroundHigh) : index;
}

eng::Action* spinForever(float degrees, float seconds) {
    // The angle is relative and repeated, so the speed is degrees over seconds: 90 degrees in 0.3
    // s gives a full turn every 1.2 s.
    return eng::RepeatForever::create(eng::RotateBy::create(seconds, degrees));
}

// r / 2^31 for r drawn like the C library's rand(), from the game's one (seedable) source.
float randomFraction() {
    std::uniform_int_distribution<int> draw(0, RAND_MAX);
    return (float)((double)draw(TxUtil::RandomEngine()) / 2147483648.0);
}

} // namespace

// The record is stamped with the version the platform reported; the record layer asks for it.
AppManager::AppManager() {
    // The lambda reads the member when it is called, so a version that arrives after construction
    // is still the one reported.
    G::GetInstance()->SetAppVersionSource([this] { return m_iAppVersion; });
}

AppManager* AppManager::GetInstance() {
    static AppManager instance;
    return &instance;
}

int AppManager::getIntValue(int key) {
    if (key == kKeyRunningScene) return eng::Director::getInstance().getRunningScene() ? 1 : 0;
    return 0;
}

int64_t AppManager::getInt64Value(int key) {
    if (key != kKeyRunningScene) return 0;
    using namespace std::chrono;
    // Wall clock time, which can jump when the device's clock is changed, so it does not suit
    // measuring durations.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string AppManager::getStringValue(int) { return {}; }

eng::Node* AppManager::findMainLayer() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    return scene ? scene->getChildByName("mainlayer") : nullptr;
}

void AppManager::onSendIntValue(int value) {
    // The cast covers two cases at once: with no main layer, or one that is not a ZemLayer, the
    // value is dropped.
    if (auto* layer = dynamic_cast<ZemLayer*>(findMainLayer())) layer->onSendIntValue(value);
}

const char* AppManager::messageText(int index) {
    return (index >= 0 && index < kMessageCount) ? kMessages[index] : nullptr;
}

void AppManager::showToastIdx(int index) {
    if (const char* text = messageText(index)) showToast(text);
}

void AppManager::showToast(const char* text) {
    if (text) JNI_Tool::ShowToast(text);
}

void AppManager::showImgToastNetError(int code) {
    switch (code) {
    case 1:
        showToastIdx(4);
        break;
    case 10:
        showToastIdx(3);
        break;
    case 100:
        showToastIdx(1);
        break;
    default:
        break;
    }
}

void AppManager::make_top_header(eng::Node* parent, const std::string& title) {
    CDraw* draw = CDraw::GetInstance();
    // The bar starts at 1472 and is 128 high, so it ends at 1600, the top of the design area; the
    // title's 1536 is its middle.
    draw->make_blind(parent, 0, 1472, 960, 128, eng::Color4F{0, 0, 0, 1});
    draw->DrawText(parent, title, 480, 1536, kFont, 60, eng::Color4B{255, 255, 255, 255}, ALIGN_CENTER);
}

eng::Sprite* AppManager::make_game_bg(eng::Node* parent, eng::Vec2 position, int index) {
    int number = backgroundSetting(index);
    // Raises an explicit 0 to 1, so this loads bg1.jpg where get_game_bg_texure(0) asks for
    // bg0.jpg.
    if (number < 1) number = 1;
    return CDraw::GetInstance()->createSpriteWithTexture(parent, "qmImage/badak/", backgroundFile(number), position,
                                                         ALIGN_CENTER, true, 1.0f);
}

eng::Texture2D* AppManager::get_game_bg_texure(int index) {
    return CDraw::GetInstance()->GetTexture("qmImage/badak/", backgroundFile(backgroundSetting(index)));
}

void AppManager::make_pop_blind_layer(eng::Node* parent) {
    if (!parent) return;
    make_game_bg(parent, eng::Vec2(480, 800), -1);
    // Covers y from 60 to 1540, leaving 60 units free at both the top and the bottom. It starts
    // fully transparent, so the popup's backdrop darkens over 0.3 s instead of at once.
    eng::LayerColor* dim = eng::LayerColor::create(eng::Color4B{0, 0, 0, 0}, 960, 1480);
    if (dim) {
        dim->setPosition(0, 60);
        dim->setOpacity(0);
        parent->addChild(dim);
        dim->runAction(eng::FadeTo::create(0.3f, 120));
    }
    if (GameBar* bar = GameBar::create()) {
        bar->Init_GameBar();
        bar->Update();
        parent->addChild(bar);
    }
}

eng::Action* AppManager::createShakeAction(eng::Node* node, bool self) {
    if (!node) return nullptr;
    eng::Node* shaken = self ? node : node->getParent();
    if (!shaken) return nullptr;
    constexpr int kRounds = 8;
    constexpr float kStep = 0.03f;
    constexpr float kAmplitude = 10.0f;
    std::vector<eng::FiniteTimeAction*> steps;
    // Each round moves out by a random offset of up to 10 units per axis and then back by the same
    // offset, so the rounds cancel out. Eight rounds of two 0.03 s moves last 0.48 s.
    for (int i = 0; i < kRounds; ++i) {
        float dx = (randomFraction() * 2.0f - 1.0f) * kAmplitude;
        float dy = (randomFraction() * 2.0f - 1.0f) * kAmplitude;
        steps.push_back(eng::MoveBy::create(kStep, eng::Vec2(dx, dy)));
        steps.push_back(eng::MoveBy::create(kStep, eng::Vec2(-dx, -dy)));
    }
    // The position is taken before the shake starts and restored at its end, which removes
    // rounding drift. The node should be at rest when this is called: during another move or
    // shake, the displaced spot would become its home.
    eng::Vec2 home = shaken->getPosition();
    steps.push_back(eng::CallFunc::create([shaken, home] { shaken->setPosition(home); }));
    eng::Action* shake = eng::Sequence::create(steps);
    shaken->runAction(shake);
    return shake;
}

// Each call adds a complete set of nodes, while stop_proc_bar takes down a single spinner, so the
// calls must come in pairs. The dark layer is added first to keep the spinner and the text above
// it.
void AppManager::make_proc_bar(eng::Node* parent, bool backup) {
    if (!parent) return;
    CDraw* draw = CDraw::GetInstance();
    if (eng::LayerColor* blind = eng::LayerColor::create(eng::Color4B{0, 0, 0, 204}, 960, 1600)) {
        blind->setTag(kTagProcBlind);
        parent->addChild(blind);
    }
    if (eng::Sprite* spinner = draw->createSpriteWithTexture(parent, "qmImage/logo/", "loading.png",
                                                             eng::Vec2(480, 800), ALIGN_CENTER, true, 0.7f)) {
        spinner->setTag(kTagProcSpinner);
        spinner->runAction(spinForever(90.0f, 0.3f));
    }
    const char* text = messageText(backup ? 7 : 8);
    if (eng::Label* label =
            draw->DrawText(parent, text, 480, 640, kFont, 36, eng::Color4B{255, 255, 255, 255}, ALIGN_CENTER))
        label->setTag(kTagProcText);
}

void AppManager::stop_proc_bar(eng::Node* parent) {
    if (!parent) return;
    if (eng::Node* spinner = parent->getChildByTag(kTagProcSpinner)) {
        // The spin repeats forever and would not end by itself, so it is stopped before the node
        // is removed.
        spinner->stopAllActions();
        parent->removeChild(spinner, true);
    }
    parent->removeChildByTag(kTagProcText, true);
    parent->removeChildByTag(kTagProcBlind, true);
}
