/*
 * Builds a card from a fixed catalogue and controls which of its picture parts are on show. Each
 * part is created once and kept by the card, and showPart adds it to the children or takes it off
 * as it appears or goes. The state flags outlive what is shown, so methods such as ShowCardAttr,
 * CardLargeAttr and HideCardBack can rebuild the look from them. Blinking and swinging marks reuse
 * their actions, and m_marksStirred records which marks may have left their resting state.
 */
#include "cards/Card.h"

#include <array>
#include <cstdio>

#include "presentation/CDraw.h"
#include "util/Format.h"

namespace {

const char* const kFolder = "qmImage/card/";
const char* const kFont = "font/font.ttf";

enum Kind { BRIGHT, ANIMAL, RIBBON, JUNK, NONE };
// A card has just one of these values, so it can count for at most one set.
enum Member { PLAIN, GODORI, RED, BLUE, GRASS, RAIN, BONUS, BLANK };

struct Row {
    int num;
    int id;
    Kind kind;
    Member member;
    int value;
};

// Number, month, kind, set member, junk value.
constexpr std::array<Row, 52> kRows = {{
    {1, 1, BRIGHT, PLAIN, 0},   {2, 1, RIBBON, RED, 0},     {3, 1, JUNK, PLAIN, 1},     {4, 1, JUNK, PLAIN, 1},
    {5, 2, ANIMAL, GODORI, 0},  {6, 2, RIBBON, RED, 0},     {7, 2, JUNK, PLAIN, 1},     {8, 2, JUNK, PLAIN, 1},
    {9, 3, BRIGHT, PLAIN, 0},   {10, 3, RIBBON, RED, 0},    {11, 3, JUNK, PLAIN, 1},    {12, 3, JUNK, PLAIN, 1},
    {13, 4, ANIMAL, GODORI, 0}, {14, 4, RIBBON, GRASS, 0},  {15, 4, JUNK, PLAIN, 1},    {16, 4, JUNK, PLAIN, 1},
    {17, 5, ANIMAL, PLAIN, 0},  {18, 5, RIBBON, GRASS, 0},  {19, 5, JUNK, PLAIN, 1},    {20, 5, JUNK, PLAIN, 1},
    {21, 6, ANIMAL, PLAIN, 0},  {22, 6, RIBBON, BLUE, 0},   {23, 6, JUNK, PLAIN, 1},    {24, 6, JUNK, PLAIN, 1},
    {25, 7, ANIMAL, PLAIN, 0},  {26, 7, RIBBON, GRASS, 0},  {27, 7, JUNK, PLAIN, 1},    {28, 7, JUNK, PLAIN, 1},
    {29, 8, BRIGHT, PLAIN, 0},  {30, 8, ANIMAL, GODORI, 0}, {31, 8, JUNK, PLAIN, 1},    {32, 8, JUNK, PLAIN, 1},
    {33, 9, ANIMAL, PLAIN, 2},  {34, 9, RIBBON, BLUE, 0},   {35, 9, JUNK, PLAIN, 1},    {36, 9, JUNK, PLAIN, 1},
    {37, 10, ANIMAL, PLAIN, 0}, {38, 10, RIBBON, BLUE, 0},  {39, 10, JUNK, PLAIN, 1},   {40, 10, JUNK, PLAIN, 1},
    {41, 11, BRIGHT, PLAIN, 0}, {42, 11, JUNK, PLAIN, 2},   {43, 11, JUNK, PLAIN, 1},   {44, 11, JUNK, PLAIN, 1},
    {45, 12, BRIGHT, RAIN, 0},  {46, 12, ANIMAL, PLAIN, 0}, {47, 12, RIBBON, PLAIN, 0}, {48, 12, JUNK, PLAIN, 2},
    {49, 13, JUNK, BONUS, 2},   {50, 13, JUNK, BONUS, 2},   {51, 13, JUNK, BONUS, 3},   {52, 14, NONE, BLANK, 0},
}};

// The values are positional and must follow the field order of CardInfo. Row 33 becomes an animal
// with peeCount 2 but pee false, so a junk value alone does not make a card junk. Kind NONE leaves
// all four kind flags false.
constexpr CardInfo toInfo(const Row& r) {
    return CardInfo{r.num,
                    r.id,
                    r.kind == BRIGHT,
                    r.kind == ANIMAL,
                    r.kind == RIBBON,
                    r.kind == JUNK,
                    r.member == RAIN,
                    r.member == BONUS,
                    r.member == BLANK,
                    r.member == GODORI,
                    r.member == RED,
                    r.member == BLUE,
                    r.member == GRASS,
                    r.value};
}

constexpr std::array<CardInfo, 52> makeCatalogue() {
    std::array<CardInfo, 52> out{};
    for (size_t i = 0; i < kRows.size(); ++i)
        out[i] = toInfo(kRows[i]);
    return out;
}

constexpr std::array<CardInfo, 52> kCatalogue = makeCatalogue();

} // namespace

const CardInfo* Card::Catalogue(int number) {
    if (number < kFirst || number > kLast) return nullptr;
    // Number n is read at index n - 1, so 33 comes from index 32; the rows must stay in number
    // order without gaps.
    return &kCatalogue[number - 1];
}

// Numbers below ten get a leading zero: 7 gives "07.png".
std::string Card::PictureName(int number) { return FormatText("%02d.png", number); }

// The caller owns the one reference returned, as the card is not autoreleased like the slots; the
// deck releases it in its destructor. An unknown number or a part that cannot be made gives null.
Card* Card::create(int number) {
    Card* card = new Card();
    if (!card->initWithNumber(number)) {
        delete card;
        return nullptr;
    }
    return card;
}

bool Card::initWithNumber(int number) {
    const CardInfo* info = Catalogue(number);
    if (!info || !eng::Node::init()) return false;
    m_iCardNum = info->num;
    m_iCardID = info->id;
    m_bGwang = info->gwang;
    m_bTen = info->ten;
    m_bFive = info->five;
    m_bPee = info->pee;
    m_bBiGwang = info->biGwang;
    m_bBonus = info->bonus;
    m_bBombCard = info->bombCard;
    m_bGodori = info->godori;
    m_bHongDan = info->hongDan;
    m_bChungDan = info->chungDan;
    m_bChoDan = info->choDan;
    m_iPeeCount = info->peeCount;

    setName("nodeCard");
    setContentSize(eng::Size(kWidth, kHeight));
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    CDraw* draw = CDraw::GetInstance();
    auto sprite = [&](const std::string& file, float x, float y) {
        // Made without a parent, so the RefPtr is what keeps a part alive while it is off the
        // card.
        return eng::RefPtr<eng::Sprite>(
            draw->createSpriteWithTexture(nullptr, kFolder, file, eng::Vec2(x, y), ALIGN_CENTER, false, 1.0f));
    };
    m_pShadow = sprite("blind.png", 162, 78);
    m_pFace = sprite(PictureName(number), 102, 158);
    m_pBlind = sprite("blind.png", 102, 158);
    m_pBeginMark = sprite("mark_enable.png", 102, 158);
    m_pEndMark = sprite("mark_disable.png", 102, 158);
    m_pMissionMark = sprite("mark_mission.png", 168, 36);
    m_pBombMark = sprite("mark_bomb.png", 102, 264);
    m_pShakeMark = sprite("mark_shake.png", 102, 264);
    m_pBack = sprite("back1.png", 102, 158);
    // One missing picture fails the card, so later code can use these parts without null checks.
    if (!m_pShadow || !m_pFace || !m_pBlind || !m_pBeginMark || !m_pEndMark || !m_pMissionMark || !m_pBombMark ||
        !m_pShakeMark || !m_pBack)
        return false;
    // The shadow is the blind picture at opacity 100 of 255, offset from the face by 60 in x and
    // -80 in y.
    m_pShadow->setOpacity(100);
    showPart(m_pFace.get(), kFacePart, true);

    m_pInfoBox = eng::RefPtr<eng::LayerColor>(eng::LayerColor::create(eng::Color4B{0, 0, 0, 255}, 100, 100));
    if (!m_pInfoBox) return false;
    m_pInfoBox->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pInfoBox->setPosition(kInfoBoxX, 0);
    m_pInfoBox->setVisible(false);
    m_pInfoText = eng::Label::createWithTTF("1", kFont, 60, eng::TextHAlign::Center);
    if (!m_pInfoText) return false;
    m_pInfoText->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pInfoText->setPosition(50, 50);
    // The text is attached once and then appears and goes with its box.
    m_pInfoBox->addChild(m_pInfoText);

    init_card();
    return true;
}

// Can be called again with the same state: a part is added only when it has no parent and removed
// only when this card is its parent. The order counts only at the moment of adding.
void Card::showPart(eng::Node* part, Part order, bool shown) {
    part->setVisible(shown);
    if (shown && !part->getParent())
        addChild(part, order);
    else if (!shown && part->getParent() == this)
        removeChild(part, false);
}

// Returns the card to its state at the start of a round. The side showing, the shadow, the scale
// and the position are not touched, so the container that takes the card must set them.
void Card::init_card() {
    m_bMission = false;
    m_bEnable = true;
    m_bBeginMark = m_bEndMark = false;
    m_bShakeBomb = m_bTwoBomb = false;
    stopAllMarks();
    showPart(m_pBlind.get(), kBlindPart, false);
    showPart(m_pMissionMark.get(), kMissionPart, false);
    showPart(m_pInfoBox.get(), kInfoPart, false);
}

void Card::ShowCardBack() {
    showPart(m_pFace.get(), kFacePart, false);
    // Only the picture goes; m_bMission stays set, and HideCardBack brings the mark back from it.
    showPart(m_pMissionMark.get(), kMissionPart, false);
    showPart(m_pBack.get(), kBackPart, true);
}

void Card::HideCardBack() {
    showPart(m_pBack.get(), kBackPart, false);
    showPart(m_pFace.get(), kFacePart, true);
    showPart(m_pMissionMark.get(), kMissionPart, m_bMission);
}

bool Card::IsBackShowing() const { return m_pBack->isVisible(); }

void Card::ShowCardShadow() { showPart(m_pShadow.get(), kShadowPart, true); }
void Card::HideCardShadow() { showPart(m_pShadow.get(), kShadowPart, false); }

void Card::settleMark(eng::Sprite* mark, Part order) {
    // Each mark has its own bit, taken from its drawing order: order 3 would be bit value 8. Marks
    // must therefore keep distinct orders below the width of unsigned.
    const unsigned bit = 1u << order;
    // A mark already at rest only has its bit cleared, which spares the work on the children.
    if (!mark->getParent() && !mark->isVisible() && mark->getNumberOfRunningActions() == 0 &&
        mark->getRotation() == 0 && mark->getOpacity() == 255) {
        m_marksStirred &= ~bit;
        return;
    }
    // The actions stop before rotation and opacity are reset, so none can change the values
    // afterwards.
    mark->stopAllActions();
    showPart(mark, order, false);
    mark->setRotation(0);
    mark->setOpacity(255);
    m_marksStirred &= ~bit;
}

// Covers the four marks that have actions; the mission mark stands still and is handled through
// showPart.
void Card::stopAllMarks() {
    stopMark(m_pBeginMark.get(), kBeginPart);
    stopMark(m_pEndMark.get(), kEndPart);
    stopMark(m_pBombMark.get(), kBombPart);
    stopMark(m_pShakeMark.get(), kShakePart);
}

void Card::blinkMark(eng::Sprite* mark, Part order) {
    // Entry 0 belongs to the begin mark and entry 1 to the end mark, so each keeps its own action
    // and both can be held at once.
    Blinking& blink = m_blinking[mark == m_pBeginMark.get() ? 0 : 1];
    // Asked again before its first step (a turn's checks and the hand's layout in one frame), a
    // blink just started is what a new one would be: it is kept rather than made again.
    if (blink.run && blink.run->getTarget() == mark && !blink.run->isDone() && blink.cycle->getElapsedExactly() == 0 &&
        mark->getNumberOfRunningActions() == 1 && mark->getOpacity() == 0 && mark->getParent() == this &&
        mark->isVisible())
        return;
    m_marksStirred |= 1u << order;
    mark->stopAllActions();
    // The fade starts from nothing, and opacity 0 is also part of how the test above knows a blink
    // that has not stepped yet.
    mark->setOpacity(0);
    showPart(mark, order, true);
    // A stopped blink starts over from its beginning when run again, as it does each cycle.
    if (!blink.run || blink.run->getTarget()) {
        eng::Sequence* cycle = eng::Sequence::create({eng::FadeIn::create(1), eng::FadeOut::create(1)});
        // The inner cycle of 2 s is kept beside the endless action because the test above asks it
        // for the elapsed time.
        blink = Blinking{eng::RefPtr<eng::Action>(eng::RepeatForever::create(cycle)),
                         eng::RefPtr<eng::ActionInterval>(cycle)};
    }
    mark->runAction(blink.run.get());
}

void Card::swingMark(eng::Sprite* mark, Part order) {
    // Entry 0 is the bomb mark, entry 1 the shake mark.
    Blinking& swing = m_swinging[mark == m_pBombMark.get() ? 0 : 1];
    // As with a blink: one just started and not yet stepped is kept, a stopped one runs again.
    if (swing.run && swing.run->getTarget() == mark && !swing.run->isDone() && swing.cycle->getElapsedExactly() == 0 &&
        mark->getNumberOfRunningActions() == 1 && mark->getRotation() == 0 && mark->getScaleX() == 1 &&
        mark->getScaleY() == 1 && mark->getParent() == this && mark->isVisible())
        return;
    m_marksStirred |= 1u << order;
    mark->stopAllActions();
    // Scale and rotation are put back, but not opacity; runLargeMarks sees to that on a restart.
    mark->setScale(1);
    mark->setRotation(0);
    showPart(mark, order, true);
    if (!swing.run || swing.run->getTarget()) {
        // One cycle lasts 2 s and goes 0, 30, 0, -30, 0 degrees. It ends where it began, so the
        // repeat shows no jump.
        eng::Sequence* cycle = eng::Sequence::create({
            eng::RotateTo::create(0.5f, 30),
            eng::RotateTo::create(0.5f, 0),
            eng::RotateTo::create(0.5f, -30),
            eng::RotateTo::create(0.5f, 0),
        });
        swing = Blinking{eng::RefPtr<eng::Action>(eng::RepeatForever::create(cycle)),
                         eng::RefPtr<eng::ActionInterval>(cycle)};
    }
    mark->runAction(swing.run.get());
}

void Card::ActionBombMark() { swingMark(m_pBombMark.get(), kBombPart); }
void Card::ActionShakeMark() { swingMark(m_pShakeMark.get(), kShakePart); }

// A mark blinks or swings from its start each time it is asked. With restart, every mark
// ends as if all had been stopped first, but one that goes on showing stays among the card's
// children rather than leaving and coming back.
void Card::runLargeMarks(bool restart) {
    // Either bomb flag rules out both blinking marks, and the begin mark goes before the end mark.
    // With m_bShakeBomb set, m_bEnable picks the swing: true gives the bomb mark, false the shake
    // mark. If m_bTwoBomb is set too on a disabled card, both swing.
    const bool bombs = m_bShakeBomb || m_bTwoBomb;
    const bool begin = m_bBeginMark && !bombs;
    const bool end = !m_bBeginMark && m_bEndMark && !bombs;
    const bool shake = m_bShakeBomb && !m_bEnable;
    const bool bomb = m_bTwoBomb || (m_bShakeBomb && m_bEnable);
    auto blinkOrStop = [&](eng::Sprite* mark, Part order, bool blink) {
        if (blink) {
            // blinkMark sets opacity but not rotation, so a restart must level the mark here.
            if (restart) mark->setRotation(0);
            blinkMark(mark, order);
        } else if (restart || bombs) {
            stopMark(mark, order);
        }
    };
    auto swingOrStop = [&](eng::Sprite* mark, Part order, bool swing) {
        if (swing) {
            // The counterpart for swings: swingMark does not touch opacity.
            if (restart) mark->setOpacity(255);
            swingMark(mark, order);
        } else if (restart) {
            stopMark(mark, order);
        }
    };
    // The runs start in this order: blink, shake, bomb.
    blinkOrStop(m_pBeginMark.get(), kBeginPart, begin);
    blinkOrStop(m_pEndMark.get(), kEndPart, end);
    swingOrStop(m_pShakeMark.get(), kShakePart, shake);
    swingOrStop(m_pBombMark.get(), kBombPart, bomb);
}

// Differs from ShowCardAttr in that it shows the mission mark by its flag and leaves the blind
// alone.
void Card::CardLargeAttr() {
    runLargeMarks(false);
    showPart(m_pMissionMark.get(), kMissionPart, m_bMission);
}

// Each part is set once to what it ends as: a part hidden and shown again would leave the
// card's children and come back.
void Card::ShowCardAttr() {
    runLargeMarks(true);
    showPart(m_pMissionMark.get(), kMissionPart, false);
    showPart(m_pBlind.get(), kBlindPart, !m_bEnable);
}

// Leaves the blind as it stands, while HideCardAttr takes that off too. Neither clears a flag, so
// a later ShowCardAttr can bring the marks back.
void Card::CardMiniAttr() {
    stopAllMarks();
    showPart(m_pMissionMark.get(), kMissionPart, false);
}

void Card::HideCardAttr() {
    stopAllMarks();
    showPart(m_pBlind.get(), kBlindPart, false);
    showPart(m_pMissionMark.get(), kMissionPart, false);
}

void Card::SetMission() {
    m_bMission = true;
    // On a face-down card only the flag is set; the mark appears once HideCardBack runs.
    if (!IsBackShowing()) showPart(m_pMissionMark.get(), kMissionPart, true);
}

void Card::showInfo(const std::string& text, eng::Color4B box, eng::Color3B textColor) {
    // The box takes its colour and its alpha through separate calls, so both must be set for each
    // style.
    m_pInfoBox->setColor(eng::Color3B{box.r, box.g, box.b});
    m_pInfoBox->setOpacity(box.a);
    m_pInfoText->setTextColor(eng::Color4B{textColor.r, textColor.g, textColor.b, 255});
    // The box's colour must not tint its text.
    m_pInfoBox->setCascadeColorEnabled(false);
    m_pInfoText->setString(text);
    // Sets the normal width every time, so a box widened earlier shrinks back for a short text.
    sizeInfoBox(kInfoBoxWidth);
    showPart(m_pInfoBox.get(), kInfoPart, true);
}

void Card::ShowCardCountInfo(const std::string& text) {
    showInfo(text, eng::Color4B{0, 0, 0, 255}, eng::Color3B::white());
}

void Card::ShowCardScoreInfo(const std::string& text) {
    showInfo(text, eng::Color4B{255, 255, 255, 255}, eng::Color3B::black());
}

void Card::ShowCardCountAndScoreInfo(int count, int points) {
    showInfo(std::to_string(count) + "장 " + std::to_string(points) + "점", eng::Color4B{255, 255, 255, 255},
             eng::Color3B::black());
    // Must follow showInfo, which has just set the normal width. A count of 3 and 5 points reads
    // "3장 5점".
    sizeInfoBox(kWideInfoBox);
}

void Card::sizeInfoBox(float width) {
    m_pInfoBox->setContentSize(eng::Size(width, kInfoBoxHeight));
    // A wider box grows to the left: the last card of a pile may stand at the screen's edge.
    m_pInfoBox->setPositionX(width > kInfoBoxWidth ? kInfoBoxRight - width / 2 : kInfoBoxX);
    // The text is placed in the box's own space and must be centred again after each change of
    // width.
    m_pInfoText->setPosition(width / 2, kInfoBoxHeight / 2);
}

void Card::HideCardInfo() { showPart(m_pInfoBox.get(), kInfoPart, false); }

void Card::ShowCardLarge() { setScale(kScaleLarge); }
void Card::ShowCardMiddle() { setScale(kScaleMiddle); }
void Card::ShowCardMiniview() { setScale(kScaleMiniview); }
void Card::ShowCardSmall() { setScale(kScaleSmall); }

bool Card::TouchCheck(float x, float y) const {
    eng::Vec2 p(x, y);
    // The bounding box is in the parent's space, so the point is converted there first. A card
    // without a parent is compared with the point as given.
    if (eng::Node* parent = getParent()) p = parent->convertToNodeSpace(p);
    return getBoundingBox().containsPoint(p);
}
