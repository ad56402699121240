/*
 * Holds the picture list that drives the asset generator, and turns its compact rows into one job
 * per output file. A row carries a folder, a file name or numbered name pattern, a number range, a
 * size, a drawing kind, a caption and a colour. expandPictures walks the rows in order, fills the
 * number into the name and caption of ranged rows, and copies the rest through. tableTexture works
 * from the other end: given a colour, it finds the surface that belongs to that table background.
 * Both depend on the same colour constants, so a table colour has to be changed through its
 * constant and not in a single row.
 */
#include "tools/assetgen/AssetTable.h"

#include "util/Format.h"

#include <cstdio>

namespace assetgen {

namespace {
constexpr uint32_t kGold = 0xFFD54F;
// Besides the Go, proceed and start buttons, this is the colour of every ButtonLit row. A lit
// settings button and its unlit partner differ in both drawing kind and colour: set_btn8.png is
// ButtonLit with kGo, while set_btn7.png is Button with kNeutral and the same caption and size.
constexpr uint32_t kGo = 0xE65100;
// Shared by the stop buttons, the cloud save and backup buttons and the second title card.
// mark_grade.png and mark_7.png write the same number as a literal and keep their colour if this
// one changes.
constexpr uint32_t kStop = 0x1565C0;
// Used for accepting buttons and for the on/off toggle. The toggle row holds both halves in one
// picture but has room for a single colour, so the look of the lower half cannot come from the
// row.
constexpr uint32_t kYes = 0x2E7D32;
// The quiet colour for closing, cancelling, navigation and unlit settings choices. Keep it clearly
// apart from kGo, because the unlit and lit pictures of a settings choice are told apart partly by
// these two colours.
constexpr uint32_t kNeutral = 0x455A64;
// Covers the app icon and first title card as well as the exit, close and auto-off buttons, so a
// new shade for the buttons also changes the icon. mark_8.png repeats the value as a literal and
// is not affected.
constexpr uint32_t kRed = 0xC62828;
// Ties the mission and multiplier badges, mark_14.png to mark_22.png, together as one group; the
// ranking button uses it too.
constexpr uint32_t kPurple = 0x6A1B9A;
// Reserved for the three AdButton rows. mark_2.png has the same number as a literal but is
// independent of this constant.
constexpr uint32_t kAd = 0xF9A825;
// The five table colours; the settings thumbnails repeat them.
constexpr uint32_t kFelt = 0x1E6B3A, kBlue = 0x1B4F8A, kWine = 0x7A1F2B, kWood = 0x6B4A2B, kNight = 0x0C1620;
} // namespace

// folder, name, first, last, width, height, art, label, colour
const std::vector<PictureRow> kPictures = {
    // Cards: faces 1..48, bonus cards 49..51, bomb blank 52.
    {"card/", "%02d.png", 1, 52, 204, 316, Art::CardFace, "", 0},
    {"card/", "back1.png", 0, 0, 204, 316, Art::CardBack, "", 0xB71C1C},
    {"card/", "blind.png", 0, 0, 204, 316, Art::Blind, "", 0x000000},
    {"card/", "mark_enable.png", 0, 0, 204, 316, Art::CardGlow, "", 0xFFD54F},
    {"card/", "mark_disable.png", 0, 0, 204, 316, Art::CardGlow, "", 0x90A4AE},
    {"card/", "mark_mission.png", 0, 0, 64, 64, Art::Star, "미", 0xFFC107},
    {"card/", "mark_bomb.png", 0, 0, 120, 56, Art::Pill, "폭탄", 0xD32F2F},
    {"card/", "mark_shake.png", 0, 0, 120, 56, Art::Pill, "흔들기", 0xF57C00},
    {"card/", "shadow.png", 0, 0, 140, 204, Art::Shadow, "", 0x000000},

    // Start, loading and title pictures.
    {"logo/", "blind.png", 0, 0, 480, 800, Art::Cover, "", 0x000000},
    {"logo/", "icon.png", 0, 0, 256, 256, Art::AppIcon, "고스톱", kRed},
    {"logo/", "loading.png", 0, 0, 128, 128, Art::Spinner, "", 0xFFFFFF},
    {"logo/", "logo.png", 0, 0, 520, 200, Art::TextArt, "고스톱 모라비", kGold},
    {"logo/", "gage_back.png", 0, 0, 808, 36, Art::GaugeBack, "", 0x263238},
    {"logo/", "gage.png", 0, 0, 800, 28, Art::GaugeFill, "", 0xFFB300},
    {"logo/", "mark_grade.png", 0, 0, 160, 180, Art::RatingMark, "12", 0x1565C0},

    // The table: backgrounds (one per background setting), buttons, mission notice, score board.
    {"badak/", "bg1.jpg", 0, 0, 960, 1600, Art::Background, "", kFelt},
    {"badak/", "bg2.jpg", 0, 0, 960, 1600, Art::Background, "", kBlue},
    {"badak/", "bg3.jpg", 0, 0, 960, 1600, Art::Background, "", kWine},
    {"badak/", "bg4.jpg", 0, 0, 960, 1600, Art::Background, "", kWood},
    {"badak/", "bg5.jpg", 0, 0, 960, 1600, Art::Background, "", kNight},
    {"badak/", "btn_menu.png", 0, 0, 150, 72, Art::Button, "메뉴", 0x37474F},
    {"badak/", "btn_auto.png", 0, 0, 150, 72, Art::Button, "자동", kYes},
    {"badak/", "btn_hint.png", 0, 0, 84, 60, Art::Button, "추천", 0xB8860B},
    {"badak/", "mission_box2.png", 0, 0, 256, 68, Art::Box, "", 0x102030},
    {"badak/", "mission_text0.png", 0, 0, 170, 44, Art::TextArt, "배수 미션", 0xFFFFFF},
    {"badak/", "mission_text1.png", 0, 0, 170, 44, Art::TextArt, "카드 미션", 0xFFFFFF},
    {"badak/", "mission_text2.png", 0, 0, 170, 44, Art::TextArt, "고도리", 0xFFFFFF},
    {"badak/", "mission_text3.png", 0, 0, 170, 44, Art::TextArt, "홍단", 0xFF8A80},
    {"badak/", "mission_text4.png", 0, 0, 170, 44, Art::TextArt, "청단", 0x82B1FF},
    {"badak/", "mission_text5.png", 0, 0, 170, 44, Art::TextArt, "초단", 0xB9F6CA},
    {"badak/", "mission_text6.png", 0, 0, 170, 44, Art::TextArt, "삼광", 0xFFFFFF},
    {"badak/", "mission_text7.png", 0, 0, 170, 44, Art::TextArt, "사광", 0xFFFFFF},
    {"badak/", "mission_text8.png", 0, 0, 170, 44, Art::TextArt, "오광", 0xFFFFFF},
    {"badak/", "mission_text9.png", 0, 0, 170, 44, Art::TextArt, "비삼광", 0xFFFFFF},
    {"badak/", "multiple1.png", 0, 0, 72, 44, Art::TextArt, "×2", kGold},
    {"badak/", "multiple2.png", 0, 0, 72, 44, Art::TextArt, "×3", kGold},
    {"badak/", "multiple3.png", 0, 0, 72, 44, Art::TextArt, "×4", kGold},
    {"badak/", "multiple4.png", 0, 0, 72, 44, Art::TextArt, "×6", kGold},
    {"badak/", "multiple5.png", 0, 0, 72, 44, Art::TextArt, "×8", kGold},
    {"badak/", "multiple6.png", 0, 0, 72, 44, Art::TextArt, "×20", kGold},
    {"badak/", "multiple7.png", 0, 0, 72, 44, Art::TextArt, "×40", kGold},
    {"badak/", "multiple8.png", 0, 0, 72, 44, Art::TextArt, "×80", kGold},
    {"badak/", "finger.png", 0, 0, 110, 140, Art::Finger, "", 0xFFE0B2},
    {"badak/", "finger_text.png", 0, 0, 340, 64, Art::TextArt, "바닥을 터치하면 미션 확인", 0xFFFFFF},
    {"badak/", "mission_box.png", 0, 0, 500, 300, Art::Box, "", 0x102030},
    {"badak/", "mission_text10.png", 0, 0, 280, 60, Art::TextArt, "카드 미션", 0xFFFFFF},
    {"badak/", "mission_text11.png", 0, 0, 280, 60, Art::TextArt, "고도리 미션", 0xFFFFFF},
    {"badak/", "mission_text12.png", 0, 0, 280, 60, Art::TextArt, "홍단 미션", 0xFF8A80},
    {"badak/", "mission_text13.png", 0, 0, 280, 60, Art::TextArt, "청단 미션", 0x82B1FF},
    {"badak/", "mission_text14.png", 0, 0, 280, 60, Art::TextArt, "초단 미션", 0xB9F6CA},
    {"badak/", "mission_text15.png", 0, 0, 280, 60, Art::TextArt, "삼광 미션", 0xFFFFFF},
    {"badak/", "mission_text16.png", 0, 0, 280, 60, Art::TextArt, "사광 미션", 0xFFFFFF},
    {"badak/", "mission_text17.png", 0, 0, 280, 60, Art::TextArt, "오광 미션", 0xFFFFFF},
    {"badak/", "mission_text18.png", 0, 0, 280, 60, Art::TextArt, "비삼광 미션", 0xFFFFFF},
    {"badak/", "multiple9.png", 0, 0, 100, 60, Art::TextArt, "×2", kGold},
    {"badak/", "multiple10.png", 0, 0, 100, 60, Art::TextArt, "×3", kGold},
    {"badak/", "multiple11.png", 0, 0, 100, 60, Art::TextArt, "×4", kGold},
    {"badak/", "multiple12.png", 0, 0, 100, 60, Art::TextArt, "×6", kGold},
    {"badak/", "multiple13.png", 0, 0, 100, 60, Art::TextArt, "×8", kGold},
    {"badak/", "mark_o.png", 0, 0, 80, 80, Art::Tick, "", 0x43A047},
    {"badak/", "mark_x.png", 0, 0, 80, 80, Art::Cross, "", 0xE53935},
    {"badak/", "mark_box.png", 0, 0, 96, 96, Art::MarkBox, "", 0x263238},
    {"badak/", "mark_1.png", 0, 0, 84, 84, Art::Badge, "고", 0xEF6C00},
    {"badak/", "mark_2.png", 0, 0, 84, 84, Art::Badge, "흔들", 0xF9A825},
    {"badak/", "mark_3.png", 0, 0, 84, 84, Art::Badge, "뻑", 0x8D6E63},
    {"badak/", "mark_4.png", 0, 0, 84, 84, Art::Badge, "광", 0xD84315},
    {"badak/", "mark_5.png", 0, 0, 84, 84, Art::Badge, "고도리", 0x00897B},
    {"badak/", "mark_6.png", 0, 0, 84, 84, Art::Badge, "초단", 0x558B2F},
    {"badak/", "mark_7.png", 0, 0, 84, 84, Art::Badge, "청단", 0x1565C0},
    {"badak/", "mark_8.png", 0, 0, 84, 84, Art::Badge, "홍단", 0xC62828},
    {"badak/", "mark_9.png", 0, 0, 84, 84, Art::Badge, "광박", 0x4E342E},
    {"badak/", "mark_10.png", 0, 0, 84, 84, Art::Badge, "멍박", 0x4E342E},
    {"badak/", "mark_11.png", 0, 0, 84, 84, Art::Badge, "피박", 0x4E342E},
    {"badak/", "mark_12.png", 0, 0, 84, 84, Art::Badge, "고박", 0x4E342E},
    {"badak/", "mark_13.png", 0, 0, 84, 84, Art::Badge, "나가리", 0x546E7A},
    {"badak/", "mark_14.png", 0, 0, 84, 84, Art::Badge, "미션", kPurple},
    {"badak/", "mark_15.png", 0, 0, 84, 84, Art::Badge, "×2", kPurple},
    {"badak/", "mark_16.png", 0, 0, 84, 84, Art::Badge, "×3", kPurple},
    {"badak/", "mark_17.png", 0, 0, 84, 84, Art::Badge, "×4", kPurple},
    {"badak/", "mark_18.png", 0, 0, 84, 84, Art::Badge, "×6", kPurple},
    {"badak/", "mark_19.png", 0, 0, 84, 84, Art::Badge, "×8", kPurple},
    {"badak/", "mark_20.png", 0, 0, 84, 84, Art::Badge, "×20", kPurple},
    {"badak/", "mark_21.png", 0, 0, 84, 84, Art::Badge, "×40", kPurple},
    {"badak/", "mark_22.png", 0, 0, 84, 84, Art::Badge, "×80", kPurple},
    {"badak/", "mark_fail.png", 0, 0, 96, 96, Art::Cross, "", 0xE53935},
    {"badak/", "point_box.png", 0, 0, 200, 48, Art::ScoreBox, "점", 0x102030},
    // Glyph strips: the label lists the unit glyphs 만, 억, 조 and the suffix glyph (column 6).
    {"badak/", "num_0.png", 0, 0, 330, 96, Art::DigitStrip, "만억조냥", 0xFFF0C8},
    {"badak/", "num_1.png", 0, 0, 242, 72, Art::DigitStrip, "만억조점", 0xFFFFFF},
    {"badak/", "num_mark.png", 0, 0, 960, 96, Art::CharStrip, "0123456789", 0xFFEB3B},
    {"badak/", "bar.png", 0, 0, 960, 80, Art::Bar, "", 0x101418},

    // Popups: boxes and buttons (captions are part of the pictures).
    {"popup/", "btn_auto_off.png", 0, 0, 260, 96, Art::Button, "자동 해제", kRed},
    {"popup/", "pop_box1.png", 0, 0, 840, 340, Art::Box, "", 0x102030},
    {"popup/", "pop_box2.png", 0, 0, 840, 460, Art::Box, "", 0x102030},
    {"popup/", "pop_box3.png", 0, 0, 840, 640, Art::Box, "", 0x102030},
    {"popup/", "pop_box4.png", 0, 0, 840, 720, Art::Box, "", 0x102030},
    {"popup/", "pop_box5.png", 0, 0, 840, 1080, Art::Box, "", 0x102030},
    {"popup/", "pop_btn%d.png", 1, 9, 320, 120, Art::Button, "%d고", kGo}, // the Go button of the n-th Go
    {"popup/", "pop_btn10.png", 0, 0, 320, 120, Art::Button, "스톱", kStop},
    {"popup/", "pop_btn11.png", 0, 0, 320, 120, Art::Button, "진행", kGo},
    {"popup/", "pop_btn12.png", 0, 0, 320, 120, Art::Button, "중단", kStop},
    {"popup/", "pop_btn13.png", 0, 0, 320, 120, Art::Button, "닫기", kNeutral},
    {"popup/", "pop_btn15.png", 0, 0, 320, 120, Art::Button, "쌍피", 0xAD1457},
    {"popup/", "pop_btn16.png", 0, 0, 320, 120, Art::Button, "열끗", kYes},
    {"popup/", "pop_btn18.png", 0, 0, 320, 120, Art::Button, "순위", kPurple},
    {"popup/", "pop_btn22.png", 0, 0, 320, 120, Art::Button, "확인", kYes},
    {"popup/", "pop_btn23.png", 0, 0, 320, 120, Art::Button, "클라우드 저장", kStop},
    {"popup/", "pop_btn24.png", 0, 0, 320, 120, Art::Button, "종료", kRed},
    {"popup/", "pop_btn25.png", 0, 0, 320, 120, Art::Button, "수락", kYes},
    {"popup/", "pop_btn26.png", 0, 0, 320, 120, Art::AdButton, "광고 보고 ×20", kAd},
    {"popup/", "pop_btn27.png", 0, 0, 320, 120, Art::AdButton, "광고 보고 ×40", kAd},
    {"popup/", "pop_btn28.png", 0, 0, 320, 120, Art::AdButton, "광고 보고 ×80", kAd},
    {"popup/", "pop_btn33.png", 0, 0, 320, 120, Art::Button, "취소", kNeutral},
    {"popup/", "pop_btn34.png", 0, 0, 320, 120, Art::Button, "불러오기", kYes},
    {"popup/", "pop_btn35.png", 0, 0, 320, 120, Art::Button, "새로 시작", kNeutral},
    {"popup/", "pop_btn36.png", 0, 0, 320, 120, Art::Button, "이어하기", kYes},
    {"popup/", "mark_multiple_1.png", 0, 0, 200, 120, Art::TextArt, "×2", kGold},
    {"popup/", "mark_multiple_2.png", 0, 0, 200, 120, Art::TextArt, "×4", kGold},
    {"popup/", "mark_multiple_3.png", 0, 0, 200, 120, Art::TextArt, "×8", kGold},
    {"popup/", "mark_multiple_4.png", 0, 0, 200, 120, Art::TextArt, "×20", kGold},
    {"popup/", "mark_multiple_5.png", 0, 0, 200, 120, Art::TextArt, "×40", kGold},
    {"popup/", "mark_multiple_6.png", 0, 0, 200, 120, Art::TextArt, "×80", kGold},
    {"popup/", "mark_ad.png", 0, 0, 72, 72, Art::Badge, "AD", 0xFF8F00},
    {"popup/", "btn_close.png", 0, 0, 88, 88, Art::IconClose, "", kRed},
    {"popup/", "grade.png", 0, 0, 720, 300, Art::RatingInfo, "", 0xFFFFFF},
    {"popup/", "databox_0.png", 0, 0, 760, 420, Art::DataBox, "", 0x000000},
    {"popup/", "databox_1.png", 0, 0, 760, 150, Art::DataBox, "", 0x000000},

    // Title popup.
    {"popup/", "card_0.png", 0, 0, 240, 340, Art::LogoCard, "1", kRed},   // the crane and sun
    {"popup/", "card_1.png", 0, 0, 240, 340, Art::LogoCard, "29", kStop}, // the full moon
    {"popup/", "impact.png", 0, 0, 300, 300, Art::HitFlash, "", 0xFFF59D},
    {"popup/", "logo_0.png", 0, 0, 440, 160, Art::TextArt, "고스톱", kGold},
    {"popup/", "logo_1.png", 0, 0, 120, 120, Art::TextArt, "모", 0xFFFFFF},
    {"popup/", "logo_2.png", 0, 0, 120, 120, Art::TextArt, "라", 0xFFFFFF},
    {"popup/", "logo_3.png", 0, 0, 120, 120, Art::TextArt, "비", 0xFFFFFF},
    {"popup/", "play.png", 0, 0, 440, 110, Art::Button, "터치하여 시작", kGo},

    // Settings and statistics screens.
    {"popup/", "setup.png", 0, 0, 960, 3018, Art::SetupPage, "", 0x15202A},
    {"popup/", "statistics.png", 0, 0, 960, 2742, Art::StatsPage, "", 0x15202A},
    {"popup/", "menu_bar.png", 0, 0, 960, 160, Art::MenuBar, "", 0x1B2631},
    {"popup/", "btn_back.png", 0, 0, 100, 100, Art::IconBack, "", kNeutral},
    {"popup/", "btn_home.png", 0, 0, 100, 100, Art::IconHome, "", kNeutral},
    {"popup/", "mark_info.png", 0, 0, 56, 56, Art::IconInfo, "", 0x29B6F6},
    {"popup/", "set_cursor.png", 0, 0, 124, 162, Art::Cursor, "", kGold},
    {"popup/", "ad_settings.png", 0, 0, 400, 72, Art::Button, "개인정보 보호 옵션", kNeutral},
    {"popup/", "legal_notice.png", 0, 0, 900, 40, Art::TextArt, "무단 복제 및 배포를 금합니다.", 0xB0BEC5},
    {"popup/", "set_btn1.png", 0, 0, 280, 110, Art::Button, "켜기", kNeutral},
    {"popup/", "set_btn2.png", 0, 0, 280, 110, Art::ButtonLit, "켜기", kGo},
    {"popup/", "set_btn5.png", 0, 0, 280, 110, Art::Button, "끄기", kNeutral},
    {"popup/", "set_btn6.png", 0, 0, 280, 110, Art::ButtonLit, "끄기", kGo},
    {"popup/", "set_btn7.png", 0, 0, 140, 110, Art::Button, "매우빠름", kNeutral},
    {"popup/", "set_btn8.png", 0, 0, 140, 110, Art::ButtonLit, "매우빠름", kGo},
    {"popup/", "set_btn9.png", 0, 0, 140, 110, Art::Button, "빠름", kNeutral},
    {"popup/", "set_btn10.png", 0, 0, 140, 110, Art::ButtonLit, "빠름", kGo},
    {"popup/", "set_btn11.png", 0, 0, 140, 110, Art::Button, "보통", kNeutral},
    {"popup/", "set_btn12.png", 0, 0, 140, 110, Art::ButtonLit, "보통", kGo},
    {"popup/", "set_btn13.png", 0, 0, 140, 110, Art::Button, "느림", kNeutral},
    {"popup/", "set_btn14.png", 0, 0, 140, 110, Art::ButtonLit, "느림", kGo},
    {"popup/", "set_btn15.png", 0, 0, 112, 150, Art::BgThumb, "1", kFelt},
    {"popup/", "set_btn16.png", 0, 0, 112, 150, Art::BgThumb, "2", kBlue},
    {"popup/", "set_btn17.png", 0, 0, 112, 150, Art::BgThumb, "3", kWine},
    {"popup/", "set_btn18.png", 0, 0, 112, 150, Art::BgThumb, "4", kWood},
    {"popup/", "set_btn19.png", 0, 0, 112, 150, Art::BgThumb, "야간", kNight},
    {"popup/", "set_btn20.png", 0, 0, 280, 110, Art::Button, "백업하기", kStop},
    {"popup/", "set_btn21.png", 0, 0, 280, 110, Art::Button, "불러오기", kStop},
    {"popup/", "set_btn22.png", 0, 0, 280, 110, Art::Button, "보기", kNeutral},
    {"popup/", "set_btn23.png", 0, 0, 280, 110, Art::Button, "켜기", kNeutral},
    {"popup/", "set_btn24.png", 0, 0, 280, 110, Art::ButtonLit, "켜기", kGo},
    {"popup/", "set_btn25.png", 0, 0, 280, 110, Art::Button, "끄기", kNeutral},
    {"popup/", "set_btn26.png", 0, 0, 280, 110, Art::ButtonLit, "끄기", kGo},
    {"popup/", "set_btn27.png", 0, 0, 180, 110, Art::Button, "3장", kNeutral},
    {"popup/", "set_btn28.png", 0, 0, 180, 110, Art::ButtonLit, "3장", kGo},
    {"popup/", "set_btn29.png", 0, 0, 180, 110, Art::Button, "2장", kNeutral},
    {"popup/", "set_btn30.png", 0, 0, 180, 110, Art::ButtonLit, "2장", kGo},
    {"popup/", "set_btn31.png", 0, 0, 180, 110, Art::Button, "없음", kNeutral},
    {"popup/", "set_btn32.png", 0, 0, 180, 110, Art::ButtonLit, "없음", kGo},
    {"popup/", "set_btn37.png", 0, 0, 600, 110, Art::Button, "버전 정보 · 스토어", kNeutral},
    {"popup/", "set_btn38.png", 0, 0, 600, 110, Art::ButtonLit, "새 버전이 있습니다", kGo},
    {"popup/", "set_btn39.png", 0, 0, 600, 110, Art::Button, "더 많은 게임", kNeutral},
    {"popup/", "set_btn40.png", 0, 0, 600, 110, Art::Button, "친구에게 공유하기", kNeutral},
    {"popup/", "set_btn41.png", 0, 0, 600, 110, Art::Button, "개인정보 처리방침", kNeutral},
    {"popup/", "set_btn42.png", 0, 0, 600, 110, Art::Button, "등급분류정보", kNeutral},
    {"popup/", "set_btn43.png", 0, 0, 308, 280, Art::Toggle, "", kYes}, // upper half on, lower half off
    {"popup/", "set_btn44.png", 0, 0, 180, 110, Art::Button, "기본", kNeutral},
    {"popup/", "set_btn45.png", 0, 0, 180, 110, Art::ButtonLit, "기본", kGo},
    {"popup/", "set_btn46.png", 0, 0, 180, 110, Art::Button, "보통", kNeutral},
    {"popup/", "set_btn47.png", 0, 0, 180, 110, Art::ButtonLit, "보통", kGo},
    {"popup/", "set_btn48.png", 0, 0, 180, 110, Art::Button, "고수", kNeutral},
    {"popup/", "set_btn49.png", 0, 0, 180, 110, Art::ButtonLit, "고수", kGo},

    // Effects: frame strips (sizes are per frame), balloons, particle.
    {"effect/", "dust_%d.png", 0, 11, 224, 280, Art::Dust, "", 0xBCAAA4},
    {"effect/", "hit_%d.png", 0, 5, 136, 108, Art::Spark, "", 0xFFF176},
    {"effect/", "hit2_%d.png", 0, 2, 428, 428, Art::Burst, "", 0xFFE082},
    {"effect/", "smog_%d.png", 1, 3, 204, 316, Art::Smoke, "", 0x9E9E9E},
    {"effect/", "bomb_%d.png", 0, 7, 300, 300, Art::Explosion, "", 0xFF6F00},
    {"effect/", "spread_%d.png", 0, 9, 248, 272, Art::Sparkle, "", 0xFFF59D},
    {"effect/", "speech%d.png", 1, 4, 560, 260, Art::Balloon, "", 0xFFFFFF}, // body widens with the number
    {"effect/", "speech5.png", 0, 0, 480, 200, Art::Balloon, "", 0xFFF3C4},  // winnings balloon
    {"effect/", "hit.png", 0, 0, 120, 120, Art::HitFlash, "", 0xFFF59D},
    {"effect/", "particle.png", 0, 0, 64, 64, Art::Particle, "", 0xFFFFFF},
};

// Finds the surface for a table colour by exact comparison with the five table constants. The
// colour acts as the key, which lets a background and its settings thumbnail agree without a
// texture column in the table: bg4.jpg and set_btn18.png both carry kWood, so both map to Wood.
// The full 32-bit value has to match. 0x1B4F8A is found, but the same colour with an alpha byte,
// 0xFF1B4F8A, is not and takes the fallback.
TableTexture tableTexture(uint32_t colour) {
    struct Look {
        uint32_t colour;
        TableTexture texture;
    };
    // The entries use the named constants and not literals, so recolouring a table keeps its
    // texture. Two tables share Felt and differ only in colour. The five colours must stay
    // distinct: if kWine were given the value of kFelt, the search would stop at the first entry
    // and the wine table would lose its Blanket.
    const Look looks[] = {{kFelt, TableTexture::Felt},
                          {kBlue, TableTexture::Felt},
                          {kWine, TableTexture::Blanket},
                          {kWood, TableTexture::Wood},
                          {kNight, TableTexture::Night}};
    for (const Look& look : looks)
        if (look.colour == colour) return look.texture;
    // An unlisted colour gets Felt and no error. A sixth background therefore needs its own entry
    // above unless plain felt is what it should show; otherwise the missing entry goes unnoticed
    // until someone looks at the picture.
    return TableTexture::Felt;
}

// Fills one integer into a name or caption pattern. A pattern may therefore ask for one int at
// most: "%02d.png" with 7 gives "07.png", and "%d고" with 3 gives "3고". Ranged rows with an empty
// caption pass through here as well, with nothing to fill in.
static std::string format(const char* pattern, int n) { return FormatText(pattern, n); }

// Builds a fresh list on each call, in table order and with rising numbers inside a ranged row.
// Rows are not checked against each other, so two rows with the same folder and name would yield
// two jobs for one path. kPictures is a vector filled at program start-up, so don't call this from
// the initialiser of a global in another source file, where the table may still be empty.
std::vector<PictureJob> expandPictures() {
    std::vector<PictureJob> jobs;
    for (const PictureRow& row : kPictures) {
        // The range 0..0 is the mark of a single picture, whose name and caption are taken
        // literally, so a percent sign in them would survive as written. Either end being nonzero
        // makes the row numbered, which is why dust_%d.png with 0..11 counts although it starts at
        // 0. A strip holding just frame 0 cannot be expressed this way: its "%d" would stay in the
        // file name. A strip of one frame has to use another number, such as 1..1.
        bool numbered = !(row.first == 0 && row.last == 0);
        // Both ends are included, so 0..11 gives twelve jobs and 1..52 gives fifty-two. A single
        // picture runs through the same loop exactly once, with n at 0. A row whose first is
        // greater than its last produces nothing, silently.
        for (int n = row.first; n <= row.last; ++n) {
            // The values are matched to the fields of PictureJob by position, so reordering that
            // struct means reordering this list. Width and height are copied unchanged to each
            // job, which makes them the size of one frame and not of a whole strip. For
            // pop_btn%d.png at n = 3 the job gets the name "pop_btn3.png", the caption "3고",
            // number 3 and range 1..9. Number 0 alone does not identify a single picture, since
            // hit_0.png has it too; the range that travels along, 0..5 against 0..0, settles it.
            PictureJob job{row.folder, numbered ? format(row.name, n) : row.name,
                           row.width,  row.height,
                           row.art,    numbered ? format(row.label, n) : row.label,
                           row.colour, numbered ? n : 0,
                           row.first,  row.last};
            jobs.push_back(job);
        }
    }
    return jobs;
}

} // namespace assetgen
