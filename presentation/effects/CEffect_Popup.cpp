/*
 * Announces a round event in a speech balloon and applies what belongs to it: sound, statistics,
 * board marks, screen shake and an achievement. create() checks the type, picks a text and builds
 * the balloon; the side effects wait until the node has entered the scene and beginShow() agrees,
 * so a balloon that is built but not shown counts nothing. The timer ends in dismiss(), and
 * Close() removes the node and passes kClosedValue to the class-wide callback.
 */
#include "presentation/effects/CEffect_Popup.h"

#include <vector>

#include "app/AppManager.h"
#include "economy/G.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/board/GameBackground.h"
#include "util/TxUtil.h"

std::function<void(int)> CEffect_Popup::_successCallback;

namespace {

using namespace effects;

// Indexed directly by Type, so the rows must stay in enum order and a new type needs its own row
// before kTypeCount. The last row is empty because kPrevMoney builds its text from an amount.
const std::vector<std::vector<const char*>> kTexts = {
    {"안녕하세요", "반갑습니다", "잘 부탁드립니다", "안녕하세요?", "시작할까요?", "시작합시다"},
    {"스톱", "그만", "여기까지"},
    {"나가리", "나가리입니다", "다음판 2배"},
    {"배판입니다", "긴장하세요", "배판"},
    {"싹쓸", "싹쓸입니다", "한장 주세요"},
    {"따닥", "따닥입니다", "한장 주세요"},
    {"뻑", "쌌네", "아", "헐", "아이고", "얼씨구"},
    {"첫뻑"},
    {"2연뻑", "2연뻑입니다", "허얼"},
    {"3연뻑", "3연뻑입니다", "게임 끝"},
    {"3쓰리뻑", "3쓰리뻑입니다", "게임 끝"},
    {"자뻑", "자뻑입니다", "두장 주세요"},
    {"쪽", "붙었다", "귀신", "한장 주세요", "굿", "예~", "옳지", "그렇지"},
    {"폭탄", "폭탄입니다", "한장 주세요"},
    {"비광", "비광입니다", "2점입니다"},
    {"3광", "3광입니다", "3점입니다"},
    {"4광", "4광입니다", "4점입니다"},
    {"5광", "5광입니다", "15점입니다"},
    {"홍단", "홍단입니다", "3점입니다"},
    {"청단", "청단입니다", "3점입니다"},
    {"초단", "초단입니다", "3점입니다"},
    {"고도리", "고도리입니다", "5점입니다"},
    {},
};

// Balloon timing is fixed; it does not follow the game speed.
constexpr float kGrowTime = 0.2f;
constexpr float kSettleTime = 0.1f;
constexpr float kHoldTime = 0.7f;

GameBackground* board() { return G::GetInstance()->m_pGameBackground; }

} // namespace

// An unknown type has 0 texts, which also makes Text() refuse it before it touches the table.
int CEffect_Popup::TextCount(int type) {
    if (type < 0 || type >= kTypeCount) return 0;
    return (int)kTexts[type].size();
}

// The index is 1-based: Text(kStop, 3) reads element 2, "여기까지", while 0 or 4 gives an empty
// string.
const char* CEffect_Popup::Text(int type, int index) {
    if (index < 1 || index > TextCount(type)) return "";
    return kTexts[type][index - 1];
}

CEffect_Popup* CEffect_Popup::create(int type, int who, std::function<void(int)> callback) {
    auto* effect = new CEffect_Popup();
    if (!effect->initPopup(type, who, std::move(callback))) {
        delete effect;
        return nullptr;
    }
    effect->autorelease();
    return effect;
}

bool CEffect_Popup::initPopup(int type, int who, std::function<void(int)> callback) {
    // Rejected before the callback is stored, so an unknown type yields null from create() and
    // leaves the class-wide callback as it was.
    if (type < 0 || type >= kTypeCount) return false;
    if (!initEffect("CEffect_Popup")) return false;
    _successCallback = std::move(callback);
    m_iType = type;
    m_iWho = who;
    Make_Display();
    return true;
}

// Sets the index and the text together. Make_Display calls it first, because the text also selects
// the balloon picture.
void CEffect_Popup::chooseText() {
    if (m_iType == kPrevMoney) {
        G* g = G::GetInstance();
        // There is no table row to choose from here; the index is set to 1 as for a single text.
        m_iTextIndex = 1;
        m_sText = "+" + g->fn_MoneyString(g->m_l게임결과획득머니);
        return;
    }
    const int n = TextCount(m_iType);
    // A single text needs no draw, so it leaves the seeded sequence alone.
    m_iTextIndex = n > 1 ? TxUtil::GetRandom(1, n) : 1;
    m_sText = Text(m_iType, m_iTextIndex);
}

// A speaker other than kUser gets the upper place. The first two pairs mirror each other on the
// 1600 high screen (224 + 1376, 166 + 1434); the last does not, as 584 + 1266 is 1850.
eng::Vec2 CEffect_Popup::get_speech_pos() const {
    const bool user = m_iWho == kUser;
    if (m_iType == kHello) return user ? eng::Vec2(480, 224) : eng::Vec2(480, 1376);
    if (m_iType == kPrevMoney) return user ? eng::Vec2(690, 166) : eng::Vec2(690, 1434);
    return user ? eng::Vec2(480, 584) : eng::Vec2(480, 1266);
}

void CEffect_Popup::Make_Display() {
    chooseText();
    if (m_iType == kPrevMoney)
        m_pBox = MakeBalloon(this, "speech5.png", get_speech_pos(), m_iWho, m_sText, eng::Vec2(240, 92), 62);
    else
        m_pBox = MakeBalloon(this, BalloonPicture(m_sText), get_speech_pos(), m_iWho, m_sText, eng::Vec2(280, 120), 60);
}

// Runs once for a shown balloon, after beginShow(). Calling it again would raise the statistics
// twice. Board marks are skipped when there is no board, but sound and counter still apply.
void CEffect_Popup::playSoundAndCount() {
    SoundPlayManager* snd = SoundPlayManager::GetInstance();
    G* g = G::GetInstance();
    const int who = m_iWho;
    auto shakeScreen = [this] { AppManager::GetInstance()->createShakeAction(this, false); };
    switch (m_iType) {
    case kHello:
    case kNagariNext:
    case kPrevMoney:
        snd->fn_snd_balloon();
        break;
    case kStop:
        snd->fn_snd_stop(who);
        CountUp(g->m_i스톱);
        break;
    case kNagari:
        snd->fn_snd_nagari(who);
        CountUp(g->m_i나가리);
        break;
    case kClean:
        snd->fn_snd_clean(who);
        CountUp(g->m_i싹쓸);
        break;
    case kDdadak:
        snd->fn_snd_ddadak(who);
        CountUp(g->m_i따닥);
        shakeScreen();
        break;
    // These five types differ in their texts only; they share one sound and one counter.
    case kBBuk:
    case kBBukFirst:
    case kBBukTwice:
    case kBBukThrice:
    case kBBukThird:
        snd->fn_snd_bbuk(who);
        CountUp(g->m_i뻑);
        break;
    case kBBukOwn:
        snd->fn_snd_bbuk_ja(who);
        CountUp(g->m_i자뻑);
        shakeScreen();
        break;
    case kKiss:
        snd->fn_snd_kiss(who);
        CountUp(g->m_i쪽);
        break;
    // The bomb has a sound but no counter here.
    case kBomb:
        snd->fn_snd_bomb(who);
        break;
    case kKwangBi:
    case kKwang3:
    case kKwang4:
    case kKwang5: {
        // Relies on the four bright types being consecutive: kKwang4 gives 16 - 14 + 2 = 4.
        const int count = m_iType - kKwangBi + 2; // 2 (with the rain bright), 3, 4, 5
        snd->fn_snd_kwang(who, count);
        // Ordered by count from 2 upwards, so a count of 4 picks element 2, m_i사광.
        int32_t* counters[] = {&g->m_i비광, &g->m_i삼광, &g->m_i사광, &g->m_i오광};
        CountUp(*counters[count - 2]);
        if (board()) board()->fn_check_kwang(who, count);
        // Five brights reach the achievement check only when the user has them.
        if (m_iType == kKwang5 && who == kUser) g->fn_ach_kwang5(who);
        break;
    }
    case kRed:
        snd->fn_snd_red(who);
        CountUp(g->m_i홍단);
        if (board()) board()->fn_check_red(who);
        break;
    case kBlue:
        snd->fn_snd_blue(who);
        CountUp(g->m_i청단);
        if (board()) board()->fn_check_blue(who);
        break;
    case kGreen:
        snd->fn_snd_green(who);
        CountUp(g->m_i초단);
        if (board()) board()->fn_check_green(who);
        break;
    case kGodori:
        snd->fn_snd_godori(who);
        CountUp(g->m_i고도리);
        if (board()) board()->fn_check_godori(who);
        break;
    default:
        break;
    }
}

void CEffect_Popup::onEnterTransitionDidFinish() {
    TapAwayEffect::onEnterTransitionDidFinish();
    if (!beginShow()) return;
    m_iState = 1;
    playSoundAndCount();
    // One action serves either branch below; both wait 0.2 + 0.1 + 0.7 = 1.0 s before it runs.
    auto* close = eng::CallFunc::create([this] { dismiss(); });
    if (!m_pBox) { // no balloon picture: keep the timing, show nothing
        runAction(eng::Sequence::create({eng::DelayTime::create(kGrowTime + kSettleTime + kHoldTime), close}));
        return;
    }
    m_pBox->runAction(
        eng::Sequence::create({eng::ScaleTo::create(kGrowTime, 1.2f), eng::ScaleTo::create(kSettleTime, 1.0f),
                               eng::DelayTime::create(kHoldTime), close}));
}

// Cancels the rest of the balloon's sequence, so that a close by tap is not followed by the
// timer's own dismiss.
void CEffect_Popup::Close() {
    if (m_pBox) m_pBox->stopAllActions();
    m_iState = 6;
    Remove_From_Parent(_successCallback, kClosedValue);
}
