#include "cards/Card.h"

#include <array>
#include <cstdio>

#include "presentation/CDraw.h"
#include "util/Format.h"

namespace {

const char* const kFolder = "qmImage/card/";
const char* const kFont = "font/font.ttf";

enum Kind { BRIGHT, ANIMAL, RIBBON, JUNK, NONE };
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
    return &kCatalogue[number - 1];
}

std::string Card::PictureName(int number) { return FormatText("%02d.png", number); }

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
    auto sprite = [&](const std::string& file, float x, float y, bool visible) {
        return draw->createSpriteWithTexture(this, kFolder, file, eng::Vec2(x, y), ALIGN_CENTER, visible, 1.0f);
    };
    m_pShadow = sprite("blind.png", 162, 78, false);
    m_pFace = sprite(PictureName(number), 102, 158, true);
    m_pBlind = sprite("blind.png", 102, 158, false);
    m_pBeginMark = sprite("mark_enable.png", 102, 158, false);
    m_pEndMark = sprite("mark_disable.png", 102, 158, false);
    m_pMissionMark = sprite("mark_mission.png", 168, 36, false);
    m_pBombMark = sprite("mark_bomb.png", 102, 264, false);
    m_pShakeMark = sprite("mark_shake.png", 102, 264, false);
    m_pBack = sprite("back1.png", 102, 158, false);
    if (!m_pShadow || !m_pFace || !m_pBlind || !m_pBeginMark || !m_pEndMark || !m_pMissionMark || !m_pBombMark ||
        !m_pShakeMark || !m_pBack)
        return false;
    m_pShadow->setOpacity(100);

    m_pInfoBox = eng::LayerColor::create(eng::Color4B{0, 0, 0, 255}, 100, 100);
    if (!m_pInfoBox) return false;
    m_pInfoBox->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pInfoBox->setPosition(kInfoBoxX, 0);
    m_pInfoBox->setVisible(false);
    addChild(m_pInfoBox);
    m_pInfoText = eng::Label::createWithTTF("1", kFont, 60, eng::TextHAlign::Center);
    if (!m_pInfoText) return false;
    m_pInfoText->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pInfoText->setPosition(50, 50);
    m_pInfoBox->addChild(m_pInfoText);

    init_card();
    return true;
}

void Card::init_card() {
    m_bMission = false;
    m_bEnable = true;
    m_bBeginMark = m_bEndMark = false;
    m_bShakeBomb = m_bTwoBomb = false;
    stopAllMarks();
    m_pBlind->setVisible(false);
    m_pMissionMark->setVisible(false);
    m_pInfoBox->setVisible(false);
}

void Card::ShowCardBack() {
    m_pFace->setVisible(false);
    m_pMissionMark->setVisible(false);
    m_pBack->setVisible(true);
}

void Card::HideCardBack() {
    m_pBack->setVisible(false);
    m_pFace->setVisible(true);
    m_pMissionMark->setVisible(m_bMission);
}

bool Card::IsBackShowing() const { return m_pBack->isVisible(); }

void Card::ShowCardShadow() { m_pShadow->setVisible(true); }
void Card::HideCardShadow() { m_pShadow->setVisible(false); }

void Card::stopMark(eng::Sprite* mark) {
    mark->stopAllActions();
    mark->setVisible(false);
    mark->setRotation(0);
    mark->setOpacity(255);
}

void Card::stopAllMarks() {
    stopMark(m_pBeginMark);
    stopMark(m_pEndMark);
    stopMark(m_pBombMark);
    stopMark(m_pShakeMark);
}

void Card::blinkMark(eng::Sprite* mark) {
    mark->stopAllActions();
    mark->setOpacity(0);
    mark->setVisible(true);
    mark->runAction(
        eng::RepeatForever::create(eng::Sequence::create({eng::FadeIn::create(1), eng::FadeOut::create(1)})));
}

void Card::swingMark(eng::Sprite* mark) {
    mark->stopAllActions();
    mark->setScale(1);
    mark->setRotation(0);
    mark->setVisible(true);
    mark->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::RotateTo::create(0.5f, 30),
        eng::RotateTo::create(0.5f, 0),
        eng::RotateTo::create(0.5f, -30),
        eng::RotateTo::create(0.5f, 0),
    })));
}

void Card::ActionBombMark() { swingMark(m_pBombMark); }
void Card::ActionShakeMark() { swingMark(m_pShakeMark); }

void Card::CardLargeAttr() {
    if (m_bBeginMark)
        blinkMark(m_pBeginMark);
    else if (m_bEndMark)
        blinkMark(m_pEndMark);
    if (m_bShakeBomb) {
        stopMark(m_pBeginMark);
        stopMark(m_pEndMark);
        if (m_bEnable)
            ActionBombMark();
        else
            ActionShakeMark();
    }
    if (m_bTwoBomb) {
        stopMark(m_pBeginMark);
        stopMark(m_pEndMark);
        ActionBombMark();
    }
    m_pMissionMark->setVisible(m_bMission);
}

void Card::ShowCardAttr() {
    HideCardAttr();
    CardLargeAttr();
    m_pMissionMark->setVisible(false);
    m_pBlind->setVisible(!m_bEnable);
}

void Card::CardMiniAttr() {
    stopAllMarks();
    m_pMissionMark->setVisible(false);
}

void Card::HideCardAttr() {
    stopAllMarks();
    m_pBlind->setVisible(false);
    m_pMissionMark->setVisible(false);
}

void Card::SetMission() {
    m_bMission = true;
    if (!IsBackShowing()) m_pMissionMark->setVisible(true);
}

void Card::showInfo(const std::string& text, eng::Color4B box, eng::Color3B textColor) {
    m_pInfoBox->setColor(eng::Color3B{box.r, box.g, box.b});
    m_pInfoBox->setOpacity(box.a);
    m_pInfoText->setTextColor(eng::Color4B{textColor.r, textColor.g, textColor.b, 255});
    // The box's colour must not tint its text.
    m_pInfoBox->setCascadeColorEnabled(false);
    m_pInfoText->setString(text);
    sizeInfoBox(kInfoBoxWidth);
    m_pInfoBox->setVisible(true);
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
    sizeInfoBox(kWideInfoBox);
}

void Card::sizeInfoBox(float width) {
    m_pInfoBox->setContentSize(eng::Size(width, kInfoBoxHeight));
    // A wider box grows to the left: the last card of a pile may stand at the screen's edge.
    m_pInfoBox->setPositionX(width > kInfoBoxWidth ? kInfoBoxRight - width / 2 : kInfoBoxX);
    m_pInfoText->setPosition(width / 2, kInfoBoxHeight / 2);
}

void Card::HideCardInfo() { m_pInfoBox->setVisible(false); }

void Card::ShowCardLarge() { setScale(kScaleLarge); }
void Card::ShowCardMiddle() { setScale(kScaleMiddle); }
void Card::ShowCardMiniview() { setScale(kScaleMiniview); }
void Card::ShowCardSmall() { setScale(kScaleSmall); }

bool Card::TouchCheck(float x, float y) const {
    eng::Vec2 p(x, y);
    if (eng::Node* parent = getParent()) p = parent->convertToNodeSpace(p);
    return getBoundingBox().containsPoint(p);
}
