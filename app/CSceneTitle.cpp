#include "app/CSceneTitle.h"

#include "app/CSceneLoading.h"
#include "app/Scenes.h"
#include "economy/G.h"

#if __has_include("popups/CPopup_Title.h")
#include "popups/CPopup_Title.h"
#define GOSTOP_HAVE_TITLE_POPUP 1
#else
#define GOSTOP_HAVE_TITLE_POPUP 0
#endif

namespace {

constexpr int kDataMarkVersion = 200;

#if !GOSTOP_HAVE_TITLE_POPUP
// Stand-in for the title popup until it is built: the logo and a prompt; a tap moves on.
class TitleTapToStart : public ZemLayer {
  public:
    static TitleTapToStart* create(std::function<void(int)> done) {
        TitleTapToStart* layer = eng::makeAutoreleased<TitleTapToStart>();
        if (layer) layer->m_done = std::move(done);
        return layer;
    }
    bool init() override {
        if (!ZemLayer::init()) return false;
        setName("CPopup_Title");
        initListeners();
        m_pDraw->createSpriteWithTexture(this, "qmImage/logo/", "logo.png", eng::Vec2(480, 960), ALIGN_CENTER);
        m_pDraw->DrawText(this, "터치하여 시작", 480, 362, "font/font.ttf", 60, eng::Color4B{255, 255, 255, 255},
                          ALIGN_CENTER);
        m_iState = 1;
        return true;
    }
    void onTouchEnded(eng::Touch*, eng::Event*) override {
        if (m_iState != 1) return;
        m_iState = 6;
        Remove_From_Parent(m_done, 0);
    }

  private:
    std::function<void(int)> m_done;
};
#endif

} // namespace

eng::Scene* CSceneTitle::createScene() { return makeScreenScene(create()); }

CSceneTitle* CSceneTitle::create() { return eng::makeAutoreleased<CSceneTitle>(); }

bool CSceneTitle::init() {
    if (!ZemLayer::init()) return false;
    m_iState = 0;
    G* g = G::GetInstance();
    if (g->m_iDataMark <= kDataMarkVersion - 1) {
        g->m_bDataMark = true;
        g->m_iDataMark = kDataMarkVersion;
    }
    if (auto* black = eng::LayerColor::create(eng::Color4B{0, 0, 0, 255}, 960, 1600)) addChild(black);
    open_title_pop();
    return true;
}

void CSceneTitle::open_title_pop() {
    auto next = [this](int) { Move_Next(); };
#if GOSTOP_HAVE_TITLE_POPUP
    if (auto* popup = CPopup_Title::create(next)) Add_Child_Layer(popup);
#else
    if (auto* popup = TitleTapToStart::create(next)) Add_Child_Layer(popup);
#endif
}

void CSceneTitle::Move_Next() {
    if (m_iState == 6) return;
    m_iState = 6;
    if (eng::Scene* loading = CSceneLoading::createScene())
        eng::Director::getInstance().replaceScene(eng::TransitionFade::create(0.3f, loading));
}
