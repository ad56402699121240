/*
 * Checks the saved record: where each field lies, how fields are set by name or imported from
 * text, and how the record goes to and from its scrambled file. An independently written table of
 * offsets is compared with g_SaveFieldTable and used to read raw bytes, so a field that moved is
 * noticed even if the code agrees with itself. Import tests put text into m_sPrevSaveText or hand
 * it to the callbacks, then look at the image. File tests work in the fixture's folder and make
 * single write steps fail through TxUtil::SetWriteFaultForTests. That hook is global, so each test
 * that sets it clears it again.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "EconomyFixture.h"
#include "app/AppManager.h"

namespace fs = std::filesystem;

namespace {

// Where each row of the field table lives in the image, written out from the record layout.
struct FieldPlace {
    const char* name;
    int offset; // -1: not stored
    int size;   // bytes: 1 flag, 4, 8, 64 text
    // In the unit the record stores, which is seconds for the rows marked as milliseconds.
    int64_t def;
    // The text form of the value is in milliseconds and the record keeps whole seconds, so 77000
    // is stored as 77.
    bool milliseconds = false;
};

// The rows stand in the order of g_SaveFieldTable, not by offset, because the layout test compares
// the two index by index. A row added to one has to be added at the same place in the other.
std::vector<FieldPlace> ExpectedPlaces() {
    std::vector<FieldPlace> rows = {
        {"m_sUID", 1284, 64, 0},
        {"m_iSaveVer", 224, 4, 0},
        {"m_bMessageAlarm", -1, 0, 0},
        {"m_bSound", 1249, 1, 1},
        {"m_bBGM", -1, 0, 0},
        {"m_bReview", 1252, 1, 0},
        {"m_bShare", 1255, 1, 0},
        {"m_iGameSpeed", 240, 4, 3},
        {"m_i현재게임선", 236, 4, 1},
        {"m_i유저레벨", 232, 4, 1},
        {"m_i점당판돈", 208, 8, 10},
        {"m_l유저머니", 192, 8, 1000},
        {"m_l컴머니", 200, 8, 1000},
        {"m_l게임결과획득머니", 48, 8, 0},
        {"m_i조커개수", 248, 4, 3},
        {"m_b2장폭탄", 1256, 1, 1},
        {"m_b쪽피뺏기", 1257, 1, 1},
        {"m_b조커피뺏기", 1258, 1, 1},
        {"m_b미션룰", 1259, 1, 1},
        {"m_i총게임수", 252, 4, 0},
        {"m_l총플레이타임", 56, 8, 0, true},
        {"m_i승리", 256, 4, 0},
        {"m_i패배", 260, 4, 0},
        {"m_i미션게임수", 264, 4, 0},
        {"m_i레벨게임수", 268, 4, 0},
        {"m_i레벨승리", 272, 4, 0},
        {"m_i레벨패배", 276, 4, 0},
        {"m_i연승", 280, 4, 0},
        {"m_i연패", 284, 4, 0},
        {"m_i최다연승", 288, 4, 0},
        {"m_i상대파산", 292, 4, 0},
        {"m_i유저파산", 296, 4, 0},
        {"m_i자동치기", 300, 4, 0},
        {"m_l획득금액", 40, 8, 0},
        {"m_l누적획득금액", 0, 8, 0},
        {"m_l누적잃은금액", 8, 8, 0},
        {"m_l최고획득금액", 16, 8, 0},
        {"m_l최고획득점수", 24, 8, 0},
        {"m_l최고유저머니", 32, 8, 1000},
    };
    const char* counters[] = {"m_i고",   "m_i스톱",   "m_i총통", "m_i나가리", "m_i오광", "m_i사광", "m_i삼광",
                              "m_i비광", "m_i고도리", "m_i홍단", "m_i청단",   "m_i초단", "m_i쪽",   "m_i뻑",
                              "m_i자뻑", "m_i따닥",   "m_i싹쓸", "m_i광박",   "m_i고박", "m_i멍박", "m_i피박"};
    // The counters are adjacent 32-bit values: the last one, m_i피박, lands at 304 + 4 * 20 = 384,
    // and m_i게임팁 follows at 388.
    for (int i = 0; i < 21; ++i)
        rows.push_back({counters[i], 304 + 4 * i, 4, 0});
    rows.push_back({"m_i배경설정", 244, 4, 1});
    rows.push_back({"m_i게임팁", 388, 4, -1});
    rows.push_back({"m_b음악감상모드", 1260, 1, 0});
    rows.push_back({"m_l구글저장시간", 64, 8, 0, true});
    rows.push_back({"m_iCrossCsr", 392, 4, 0});
    rows.push_back({"m_iCrossCheckDate", -1, 0, 0});
    return rows;
}

// Builds the value from the highest byte down and widens the sign for the short sizes. Four bytes
// of FF have bit 31 set, so the upper half is filled with ones and the result is -1, the default
// of m_i게임팁.
int64_t ReadLE(const std::vector<uint8_t>& image, int offset, int size) {
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | image[offset + i];
    // Size 8 is excluded because it has no upper bits to fill and a shift by 64 would be
    // undefined.
    if (size < 8 && (v >> (8 * size - 1)) & 1) v |= ~uint64_t(0) << (8 * size); // sign
    return static_cast<int64_t>(v);
}

void WriteLE(std::vector<uint8_t>& image, int offset, int size, int64_t value) {
    // The cast to unsigned makes the shift well defined for negative values. 1000 is 0x3E8, so the
    // bytes are E8, 03 and then zeros.
    for (int i = 0; i < size; ++i)
        image[offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

// The table is static so the returned reference stays valid. An unknown name fails the test but
// still returns a row, which spares callers a null check.
const FieldPlace& Place(const char* name) {
    static const std::vector<FieldPlace> rows = ExpectedPlaces();
    for (const FieldPlace& p : rows)
        if (std::strcmp(p.name, name) == 0) return p;
    ADD_FAILURE() << "no field " << name;
    return rows[0];
}

// Starts from zeros and writes only the rows that are stored, so gaps and reserved fields are
// expected to be 0. The text default is the single character 0, ended by the zero byte after it.
std::vector<uint8_t> DefaultImage() {
    std::vector<uint8_t> image(kSaveRecordSize, 0);
    for (const FieldPlace& p : ExpectedPlaces()) {
        if (p.offset < 0) continue;
        if (p.size == 64)
            image[p.offset] = '0';
        else
            WriteLE(image, p.offset, p.size, p.def);
    }
    return image;
}

// A file that is missing or cannot be opened gives an empty vector, the same as an empty file, so
// callers check existence or size on their own.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Pattern() {
    std::vector<uint8_t> p(kSaveRecordSize);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>((i * 131 + 7) ^ (i >> 3));
    p[kSaveRecordSize - 1] = 0; // the text stays terminated
    return p;
}

// Finds records that were set aside, by the start of their names only; what follows the prefix is
// chosen by the code under test.
std::vector<std::string> DamagedFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        if (n.rfind(std::string(G::kSaveFileName) + ".damaged-", 0) == 0) names.push_back(n);
    }
    return names;
}

// ---- Layout and defaults ----

TEST_F(EconomyTest, TableRowsAreInOrderAndDefaultsLandAtTheirOffsets) {
    const std::vector<FieldPlace> rows = ExpectedPlaces();
    // Fatal on purpose: the loop below indexes both tables with the same number.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kSaveFieldCount));
    const std::vector<uint8_t> image = Image();
    for (int r = 0; r < kSaveFieldCount; ++r) {
        const FieldPlace& p = rows[r];
        SCOPED_TRACE(p.name);
        EXPECT_STREQ(g_SaveFieldTable[r].name, p.name);
        // Both tables must agree on which rows have no place in the record.
        EXPECT_EQ(g_SaveFieldTable[r].position == kPosNotStored, p.offset < 0);
        if (p.offset < 0) continue;
        if (p.size == 64) {
            EXPECT_STREQ(reinterpret_cast<const char*>(&image[p.offset]), "0");
        } else {
            EXPECT_EQ(ReadLE(image, p.offset, p.size), p.def);
        }
    }
    // Nothing else is written: every byte no row names stays 0.
    EXPECT_EQ(image, DefaultImage());
}

// Sets one field at a time on a fresh record and compares the whole image, which catches a write
// that is too wide or lands on a neighbour.
TEST_F(EconomyTest, EachNamedFieldWritesOnlyItsOwnBytes) {
    for (const FieldPlace& p : ExpectedPlaces()) {
        SCOPED_TRACE(p.name);
        g->ResetForTests();
        const std::vector<uint8_t> before = Image();
        // The value always differs from the default, or the write would not show. 77 lies outside
        // some ranges, such as 1 to 4 for m_iGameSpeed, and is still expected in the bytes:
        // setting by name stores the value without clamping it.
        std::string value = p.size == 1 ? (p.def == 1 ? "0" : "1") : p.size == 64 ? "ab" : "77";
        if (p.milliseconds) value = "77000";
        std::string error;
        bool ok = g->SetFieldByName(p.name, value, &error);
        if (p.offset < 0) {
            // A row without a place is refused even though its name is in the table. The message
            // names the field and the record is untouched.
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(p.name), std::string::npos);
            EXPECT_EQ(Image(), before);
            continue;
        }
        ASSERT_TRUE(ok) << error;
        const std::vector<uint8_t> after = Image();
        for (size_t i = 0; i < kSaveRecordSize; ++i) {
            bool inside = static_cast<int>(i) >= p.offset && static_cast<int>(i) < p.offset + p.size;
            if (!inside) {
                ASSERT_EQ(after[i], before[i]) << "byte " << i;
            }
        }
        if (p.size == 64) {
            EXPECT_STREQ(reinterpret_cast<const char*>(&after[p.offset]), "ab");
        } else if (p.size == 1) {
            EXPECT_EQ(after[p.offset], p.def == 1 ? 0 : 1);
        } else {
            EXPECT_EQ(ReadLE(after, p.offset, p.size), 77);
        }
    }
}

// Every row carries the range the game works with; the defaults lie inside it.
TEST(SaveFieldRanges, EveryRowHasARangeHoldingItsDefault) {
    for (const S_SAVE_FIELD& row : g_SaveFieldTable) {
        SCOPED_TRACE(row.name);
        // Getting the very same row back also proves that no two rows share a name.
        EXPECT_EQ(FindSaveField(row.name), &row);
        // A text row has no numeric range to check.
        if (row.type == kFieldText) continue;
        EXPECT_LE(row.low, row.high);
        EXPECT_GE(row.def, row.low);
        EXPECT_LE(row.def, row.high);
        if (row.type == kFieldFlag) {
            EXPECT_EQ(row.low, 0);
            EXPECT_EQ(row.high, 1);
        }
    }
    EXPECT_EQ(FindSaveField("m_iNoSuchField"), nullptr);
    EXPECT_EQ(FindSaveField(nullptr), nullptr);
}

TEST(SaveFieldRanges, TheRulesRangesAndClamping) {
    // Each case gives the row's bounds, a value as it might stand in a record, and the value after
    // clamping. Values outside go to the nearer bound, such as 9 jokers to 3; values inside, such
    // as -7 for the net result, pass unchanged.
    struct Case {
        const char* name;
        int64_t low, high, in, used;
    } cases[] = {
        {"m_i조커개수", 0, 3, 9, 3},
        {"m_i조커개수", 0, 3, -1, 0},
        {"m_i배경설정", 1, 5, 0, 1},
        {"m_i배경설정", 1, 5, 6, 5},
        {"m_iGameSpeed", 1, 4, 7, 4},
        {"m_i현재게임선", 0, 1, 2, 1},
        {"m_i유저레벨", 1, INT32_MAX, -3, 1},
        {"m_i점당판돈", 1, 9000000000000000000LL, -10, 1},
        {"m_i미션게임수", 0, INT32_MAX, -5, 0},
        {"m_i게임팁", -1, 82, 100, 82},
        {"m_l유저머니", 0, 9000000000000000000LL, INT64_MAX, 9000000000000000000LL},
        {"m_l획득금액", -9000000000000000000LL, 9000000000000000000LL, -7, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const S_SAVE_FIELD* row = FindSaveField(c.name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->low, c.low);
        EXPECT_EQ(row->high, c.high);
        EXPECT_EQ(ClampToField(*row, c.in), c.used);
    }
}

TEST_F(EconomyTest, UnknownFieldNameIsRefusedWithAMessage) {
    std::string error;
    const std::vector<uint8_t> before = Image();
    EXPECT_FALSE(g->SetFieldByName("m_iNoSuchField", "5", &error));
    EXPECT_NE(error.find("m_iNoSuchField"), std::string::npos);
    // The error pointer is optional, so a null one must be accepted on the failing path too.
    EXPECT_FALSE(g->SetFieldByName("m_lCrossDate", "5", nullptr)); // in the record, not in the table
    EXPECT_EQ(Image(), before);
}

TEST_F(EconomyTest, SaveValueCodesAndRanges) {
    // Of the two reserved flags, this one ignores the write while the other takes it.
    g->set_save_value(kFieldFlag, kPosReservedB, 1);
    EXPECT_EQ(g->m_bReservedB, 0);
    g->set_save_value(kFieldFlag, kPosReservedA, 1);
    EXPECT_EQ(g->m_bReservedA, 1);
    // A flag takes 1 as set; 2 is stored as 0 and neither kept nor turned into 1.
    g->set_save_value(kFieldFlag, kPosSound, 2);
    EXPECT_EQ(g->m_bSound, 0);
    // Passed with the 32-bit type, yet a value above INT32_MAX arrives whole: the stake is a
    // 64-bit field and has its own handling under this position.
    g->set_save_value(kField32, kPosStake, 5000000000LL);
    EXPECT_EQ(g->m_i점당판돈, 5000000000LL);
    const std::vector<uint8_t> before = Image();
    // Positions count within the typed arrays and are not byte offsets: byte 256 of the image
    // belongs to m_i승리, but position 256 writes nothing.
    g->set_save_value(kField32, 256, 5);
    g->set_save_value(kField64, 28, 5);
    g->set_save_value(kFieldFlag, 32, 1);
    g->set_save_value(kField32, kPosNotStored, 5);
    g->set_save_string(kFieldText, 3, "zz");
    EXPECT_EQ(Image(), before) << "positions outside the arrays write nothing";
}

// ---- Import ----

struct ImportCase {
    const char* text;
    const char* field;
    // What the record holds right after the import, before a range is applied; a level of -3 is
    // therefore expected as -3.
    int64_t expected;
};

TEST_F(EconomyTest, ImportRules) {
    // A line counts only as underscore, exact name, equals sign. The first match wins even when
    // its value is empty, and an empty or missing value means the default. Numbers are read up to
    // the first character that does not fit, so 12abc is 12 and abc is 0, and values too large
    // stop at the limit of their type. Times lose their milliseconds, so 3600999 becomes 3600. The
    // pair m_i고도리 and m_i고 shows that a name which begins another one is not mixed up with it.
    const ImportCase cases[] = {
        {"_m_l총플레이타임=3600000", "m_l총플레이타임", 3600},
        {"_m_l총플레이타임=3600999", "m_l총플레이타임", 3600},
        {"_m_l구글저장시간=1700000000123", "m_l구글저장시간", 1700000000},
        {"_m_b미션룰=2", "m_b미션룰", 0},
        {"_m_b미션룰=0", "m_b미션룰", 0},
        {"_m_bShare=1\n", "m_bShare", 1},
        {"_m_bSound=2", "m_bSound", 0},
        {"_m_iGameSpeed=", "m_iGameSpeed", 3},
        {"_m_iGameSpeed=\n_m_iGameSpeed=2", "m_iGameSpeed", 3},
        {"_m_i유저레벨=5\n_m_i유저레벨=9", "m_i유저레벨", 5},
        {"_m_i유저레벨=abc", "m_i유저레벨", 0},
        {"_m_i유저레벨=12abc", "m_i유저레벨", 12},
        {"_m_i유저레벨= 7", "m_i유저레벨", 7},
        {"_m_i유저레벨=-3", "m_i유저레벨", -3},
        {"_m_i유저레벨=5\r\n", "m_i유저레벨", 5},
        {"_m_i유저레벨=99999999999", "m_i유저레벨", INT32_MAX},
        {"m_i유저레벨=5", "m_i유저레벨", 1},
        {"_M_i유저레벨=5", "m_i유저레벨", 1},
        {"_m_l유저머니=123456789012", "m_l유저머니", 123456789012LL},
        {"_m_l유저머니=99999999999999999999", "m_l유저머니", INT64_MAX},
        {"_m_i점당판돈=5000", "m_i점당판돈", 5000},
        {"_m_i고도리=4\n_m_i고=9", "m_i고", 9},
        {"_m_i고도리=4\n_m_i고=9", "m_i고도리", 4},
        {"_m_i게임팁=", "m_i게임팁", -1},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.text);
        g->ResetForTests();
        g->m_sPrevSaveText = c.text;
        g->setPrevSaveData();
        const FieldPlace& p = Place(c.field);
        EXPECT_EQ(ReadLE(Image(), p.offset, p.size), c.expected);
    }
}

TEST_F(EconomyTest, MissingKeysFallBackToDefaultsAndForeignRowsAreIgnored) {
    // Non-default values first, so the test can tell a field reset to its default from one left
    // alone.
    g->m_i유저레벨 = 50;
    g->m_l유저머니 = 5;
    // Names three rows that have no place in the record, one unknown field and one that only
    // begins like m_sUID. None of them may change a byte.
    g->m_sPrevSaveText = "_m_bMessageAlarm=0\n_m_bBGM=0\n_m_iCrossCheckDate=7\n_m_iFoo=5\n_m_sUIDX=9\n";
    g->setPrevSaveData();
    EXPECT_EQ(Image(), DefaultImage());
}

TEST_F(EconomyTest, FindIdxAndReadString) {
    const std::string text = "_a=1\n_bb=two words\n_c=\n_a=3";
    // The result is where the value begins: underscore at 0, name at 1, equals sign at 2, value at
    // 3. The name b is not found, although bb starts with it.
    EXPECT_EQ(G::FindIdx(text, "a"), 3);
    EXPECT_EQ(G::FindIdx(text, "b"), -1);
    EXPECT_EQ(G::FindIdx(text, "zz"), -1);
    EXPECT_EQ(G::ReadString(text, "a"), "1");
    EXPECT_EQ(G::ReadString(text, "bb"), "two words");
    // An empty value and a missing key both read as empty text; only FindIdx tells them apart.
    EXPECT_EQ(G::ReadString(text, "c"), "");
    EXPECT_EQ(G::ReadString(text, "none"), "");
}

// The field has 64 bytes and the last one is the terminator, so at most 63 bytes of text are kept.
TEST_F(EconomyTest, ImportedUidIsCutAtACharacterBoundary) {
    struct Case {
        std::string uid;
        std::string stored;
    } cases[] = {
        {"player-1", "player-1"},
        {std::string(100, 'a'), std::string(63, 'a')},
        {std::string(63, 'b'), std::string(63, 'b')},
    };
    std::string hangul;
    for (int i = 0; i < 30; ++i)
        hangul += "가"; // 3 bytes each
    std::string shifted = "x" + hangul;
    for (const Case& c : cases) {
        g->m_sPrevSaveText = "_m_sUID=" + c.uid;
        g->setPrevSaveData();
        EXPECT_EQ(std::string(g->m_sUID), c.stored);
    }
    // 30 characters make 90 bytes, and 63 is exactly 21 whole characters, so the cut falls on a
    // boundary here.
    g->m_sPrevSaveText = "_m_sUID=" + hangul;
    g->setPrevSaveData();
    EXPECT_EQ(std::string(g->m_sUID), hangul.substr(0, 63));
    // The leading one-byte x moves the boundaries: 1 + 20 * 3 = 61, and the next character would
    // need bytes 62 to 64. It is dropped whole, which leaves 21 characters.
    g->m_sPrevSaveText = "_m_sUID=" + shifted;
    g->setPrevSaveData();
    EXPECT_EQ(std::string(g->m_sUID), shifted.substr(0, 61)) << "a character cut in half is left out";
    EXPECT_EQ(TxUtil::countUtf8Characters(g->m_sUID), 21);
}

TEST_F(EconomyTest, PreviousSaveImportKeepsTheCloudTimeOnlyForCloudText) {
    const std::string text = "_m_l구글저장시간=5000000\n_m_i유저레벨=4\n";
    // Code 1 takes everything from the text, so 5000000 ms becomes 5000 s. The cloud code keeps
    // the local 777 and takes the rest. Code 0 ignores the text although it is passed, and the
    // record falls back to its defaults.
    struct Case {
        int code;
        int64_t cloudTime;
        int level;
    } cases[] = {{1, 5000, 4}, {G::kPrevSaveFromCloud, 777, 4}, {0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        g->ResetForTests();
        g->m_l구글저장시간 = 777;
        // The reserved fields are in no table row, so the import itself would not touch them; they
        // must still be cleared for all three codes.
        g->m_iReserved43 = 9;
        g->m_bReservedB = 1;
        g->m_i유저레벨 = 30;
        m_calls.clear();
        // Removed so that the size check at the end proves this call wrote a new file.
        fs::remove(SavePath());
        g->OnPrevSave(c.code, text.c_str());
        EXPECT_EQ(g->m_l구글저장시간, c.cloudTime);
        EXPECT_EQ(g->m_i유저레벨, c.level);
        EXPECT_EQ(g->m_iReserved43, 0);
        EXPECT_EQ(g->m_bReservedB, 0);
        EXPECT_EQ(g->m_iSaveVer, AppManager::GetInstance()->m_iAppVersion);
        EXPECT_TRUE(Called("LoadAchievement()"));
        EXPECT_EQ(fs::file_size(SavePath()), kSaveRecordSize);
    }
}

TEST_F(EconomyTest, CloudTextImportKeepsTheLocalCloudTime) {
    g->m_l구글저장시간 = 321;
    // The time in the text, 9999 s after conversion, is passed over for the local 321, while other
    // fields such as the balance are taken over.
    g->OnGoogleLoadPrev("_m_l구글저장시간=9999000\n_m_l유저머니=42\n");
    EXPECT_EQ(g->m_l구글저장시간, 321);
    EXPECT_EQ(g->m_l유저머니, 42);
    EXPECT_EQ(g->m_sPrevSaveText, "_m_l구글저장시간=9999000\n_m_l유저머니=42\n");
    EXPECT_EQ(fs::file_size(SavePath()), kSaveRecordSize);
    g->OnPrevSave(1, nullptr); // no text: everything defaults, nothing crashes
    EXPECT_EQ(g->m_l유저머니, 1000);
}

// ---- File ----

TEST_F(EconomyTest, RecordRoundTripsByteForByteThroughAScrambledFile) {
    const std::vector<uint8_t> pattern = Pattern();
    // Raw bytes bypass every setter and range, so the test also shows that saving and loading do
    // not correct odd values on the way.
    std::memcpy(g->RecordBytes(), pattern.data(), kSaveRecordSize);
    ASSERT_TRUE(g->Save());
    std::vector<uint8_t> expected = Image(); // the version stamp is part of the write
    EXPECT_EQ(ReadLE(expected, 224, 4), AppManager::GetInstance()->m_iAppVersion);

    const std::vector<uint8_t> onDisk = ReadFileBytes(SavePath());
    ASSERT_EQ(onDisk.size(), kSaveRecordSize);
    EXPECT_NE(onDisk, expected);
    // The scrambling is a XOR with a four-byte key chosen by position, so the same operation
    // applied again restores the plain bytes.
    for (size_t i = 0; i < kSaveRecordSize; ++i)
        ASSERT_EQ(onDisk[i] ^ TxUtil::kScrambleKey[i % 4], expected[i]) << "byte " << i;
    EXPECT_EQ(onDisk, g->GetScrambledImage());

    // Wiped before loading, so the match below can only come from the file.
    g->ResetForTests();
    m_calls.clear();
    ASSERT_TRUE(g->Load());
    EXPECT_EQ(Image(), expected);
    EXPECT_TRUE(Called("LoadAchievement()"));
}

TEST_F(EconomyTest, LoadWithoutAFileLeavesAZeroRecord) {
    EXPECT_FALSE(g->Load());
    // A failed load leaves zeros and not the defaults: the balance is 0, not 1000. A record has to
    // be set up before the next save.
    EXPECT_EQ(Image(), std::vector<uint8_t>(kSaveRecordSize, 0));
}

TEST_F(EconomyTest, ShortFileIsKeptAsideAndNotOverwritten) {
    // Empty, far too short, and one byte short, the last to pin the limit exactly.
    for (size_t size : {size_t(0), size_t(100), kSaveRecordSize - 1}) {
        SCOPED_TRACE(size);
        // Clears what the round before set aside, so the count of one below belongs to this round.
        for (const std::string& n : DamagedFiles(m_dir))
            fs::remove(m_dir + n);
        std::vector<uint8_t> bytes(size, 0x5C);
        WriteFileBytes(SavePath(), bytes);
        g->ResetForTests();
        EXPECT_FALSE(g->Load());
        EXPECT_EQ(Image(), std::vector<uint8_t>(kSaveRecordSize, 0));
        // The short file was moved and not copied; at its old place the next save would replace
        // it.
        EXPECT_FALSE(fs::exists(SavePath()));
        std::vector<std::string> kept = DamagedFiles(m_dir);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFileBytes(m_dir + kept[0]), bytes);
        g->init_save_new();
        g->Save();
        EXPECT_EQ(ReadFileBytes(m_dir + kept[0]), bytes) << "the new record goes beside it";
    }
}

TEST_F(EconomyTest, SeveralShortFilesAreAllKept) {
    // Three short files in quick succession, each with its own fill byte. If two were given the
    // same name, one would replace the other and its byte would be missing from the set.
    for (uint8_t fill : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        WriteFileBytes(SavePath(), std::vector<uint8_t>(10, fill));
        EXPECT_FALSE(g->Load());
    }
    std::set<uint8_t> kept;
    for (const std::string& n : DamagedFiles(m_dir))
        kept.insert(ReadFileBytes(m_dir + n).at(0));
    EXPECT_EQ(kept, (std::set<uint8_t>{1, 2, 3}));
}

TEST_F(EconomyTest, LongerFileUsesItsFirstRecordAndUnterminatedTextIsCut) {
    std::vector<uint8_t> plain = Pattern();
    std::memset(&plain[kUIDOffset], 'u', kUIDSize); // no terminator
    std::vector<uint8_t> file = plain;
    // Only the record is scrambled. The bytes added up to 1400 stay raw, and they must not matter,
    // because nothing after the first record is used.
    TxUtil::SimpleEncrypt(file.data(), static_cast<long>(file.size()));
    file.resize(1400, 0xAB);
    WriteFileBytes(SavePath(), file);
    ASSERT_TRUE(g->Load());
    std::vector<uint8_t> image = Image();
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + kUIDOffset, plain.begin()));
    // All 64 bytes held u, so the last one had to give way to a terminator; without it, reading
    // the text would run past the field.
    EXPECT_EQ(std::string(g->m_sUID), std::string(63, 'u'));
}

TEST_F(EconomyTest, WriteLeavesNoTemporaryAndAFailedWriteKeepsTheOldRecord) {
    g->m_l유저머니 = 111;
    ASSERT_TRUE(g->WriteRecord());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir))
        names.push_back(e.path().filename().string());
    // The finished record is the only file in the folder, so the temporary one was renamed or
    // removed.
    EXPECT_EQ(names, std::vector<std::string>{G::kSaveFileName});
    const std::vector<uint8_t> old = ReadFileBytes(SavePath());

    // the temporary file cannot be created
    TxUtil::SetWriteFaultForTests([](TxUtil::WriteStep s) { return s == TxUtil::WriteStep::Create ? EACCES : 0; });
    g->m_l유저머니 = 222;
    EXPECT_FALSE(g->WriteRecord());
    // The return value of Save says nothing about the disk. Code that needs to know has to use
    // WriteRecord or LastSaveFailed.
    EXPECT_TRUE(g->Save()) << "Save reports success whatever the write gave";
    EXPECT_EQ(ReadFileBytes(SavePath()), old);
    EXPECT_EQ(g->m_l유저머니, 222) << "the record in memory stays";
    TxUtil::SetWriteFaultForTests({});
    ASSERT_TRUE(g->WriteRecord());
    g->ResetForTests();
    ASSERT_TRUE(g->Load());
    EXPECT_EQ(g->m_l유저머니, 222);
}

TEST_F(EconomyTest, AFailedSaveIsToldOnceAndSoIsTheFirstSaveThatWorksAgain) {
    using Step = TxUtil::WriteStep;
    const std::string failed = std::string("ShowToast(") + G::kTextSaveFailed + ")";
    const std::string again = std::string("ShowToast(") + G::kTextSavedAgain + ")";
    // Each write: the step that fails (Create with 0 for none) and its error.
    struct Write {
        Step step;
        int code;
    } writes[] = {
        {Step::Create, 0}, {Step::Sync, ENOSPC}, {Step::Write, ENOSPC}, {Step::Close, ENOSPC},
        {Step::Create, 0}, {Step::Create, 0},    {Step::Rename, EIO},   {Step::Create, 0},
    };
    std::vector<std::string> toasts;
    std::vector<bool> failing;
    testing::internal::CaptureStderr();
    for (const Write& w : writes) {
        // A code of 0 makes the hook return 0 at its own step too, so that write succeeds. The
        // lambda refers to locals of the test, so it has to be removed before they go out of
        // scope.
        TxUtil::SetWriteFaultForTests([&](Step s) { return s == w.step ? w.code : 0; });
        m_calls.clear();
        // Each write gets a different balance, which lets the end of the test tell which record is
        // in the file.
        g->m_l유저머니 += 1;
        EXPECT_EQ(g->WriteRecord(), w.code == 0);
        for (const std::string& c : m_calls)
            if (c.rfind("ShowToast(", 0) == 0) toasts.push_back(c);
        failing.push_back(g->LastSaveFailed());
    }
    TxUtil::SetWriteFaultForTests({});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(toasts, (std::vector<std::string>{failed, again, failed, again}));
    EXPECT_EQ(failing, (std::vector<bool>{false, true, true, true, false, false, true, false}));
    // A write that succeeds also clears the text of the earlier failure.
    EXPECT_TRUE(g->LastSaveError().empty());

    // One line per change, naming the file and the system's reason of the first failure.
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << err;
    EXPECT_NE(lines[0].find(SavePath()), std::string::npos) << lines[0];
    // The reason comes from the write that failed first, in this case at the Sync step; the two
    // failures after it add no line.
    EXPECT_NE(lines[0].find(std::strerror(ENOSPC)), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("saved again"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(std::strerror(EIO)), std::string::npos) << lines[2];

    // The record that reached the file is the last one written.
    const int64_t money = g->m_l유저머니;
    g->ResetForTests();
    ASSERT_TRUE(g->Load());
    EXPECT_EQ(g->m_l유저머니, money);
}

TEST_F(EconomyTest, TheLastFailureIsKeptWithItsReason) {
    TxUtil::SetWriteFaultForTests([](TxUtil::WriteStep s) { return s == TxUtil::WriteStep::Write ? ENOSPC : 0; });
    testing::internal::CaptureStderr();
    g->Save();
    testing::internal::GetCapturedStderr();
    TxUtil::SetWriteFaultForTests({});
    EXPECT_TRUE(g->LastSaveFailed());
    EXPECT_NE(g->LastSaveError().find(SavePath()), std::string::npos) << g->LastSaveError();
    EXPECT_NE(g->LastSaveError().find(std::strerror(ENOSPC)), std::string::npos) << g->LastSaveError();
    // A failed write leaves nothing under the final name when no record existed before, so a
    // half-written file is never taken for a record.
    EXPECT_FALSE(fs::exists(SavePath()));
}

TEST_F(EconomyTest, AShortRecordIsToldWithTheNameItIsKeptUnder) {
    WriteFileBytes(SavePath(), std::vector<uint8_t>(100, 1));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(g->Load());
    const std::string err = testing::internal::GetCapturedStderr();
    std::vector<std::string> kept = DamagedFiles(m_dir);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(g->DamagedRecordName(), kept[0]);
    EXPECT_EQ(CountPrefix("ShowToast("), 1);
    // Of the two closing brackets, one belongs to the message and the other is added by the
    // recorder.
    EXPECT_TRUE(Called(std::string("ShowToast(") + G::kTextDamagedRecord + "\n(" + kept[0] + "))"));
    EXPECT_NE(err.find(kept[0]), std::string::npos) << err;

    // A whole record, or none, says nothing.
    for (bool whole : {true, false}) {
        // The order of the two rounds matters: the first writes a whole record and removes it at
        // the end, which gives the second its missing file. Both also show that the next load
        // clears the kept name.
        m_calls.clear();
        if (whole) {
            ASSERT_TRUE(g->WriteRecord());
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(g->Load(), whole);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(CountPrefix("ShowToast("), 0);
        EXPECT_EQ(g->DamagedRecordName(), "");
        fs::remove(SavePath());
    }
}

TEST_F(EconomyTest, ARecordThatCannotBeReadIsKeptAsideRatherThanReplaced) {
    std::vector<uint8_t> file = Pattern();
    WriteFileBytes(SavePath(), file);
    fs::permissions(SavePath(), fs::perms::none);
    // What the player's account sees; root reads anything, so the check runs as nobody then.
    auto check = [&]() -> std::string {
        testing::internal::CaptureStderr();
        const bool loaded = g->Load();
        const std::string err = testing::internal::GetCapturedStderr();
        if (loaded) return "the unreadable record loaded";
        if (g->DamagedRecordName().empty()) return "nothing was kept aside: " + err;
        if (fs::exists(SavePath())) return "the record is still where the next save replaces it";
        if (!fs::exists(m_dir + g->DamagedRecordName())) return "not kept under " + g->DamagedRecordName();
        if (err.find(g->DamagedRecordName()) == std::string::npos) return "stderr does not name it: " + err;
        return "";
    };
    if (geteuid() != 0) {
        EXPECT_EQ(check(), "");
    } else {
        // mkdtemp opens the folder to its owner alone, and the child needs write access to it in
        // order to rename the record.
        fs::permissions(m_dir, fs::perms::all);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            // The group goes first: once the user id is given up, the process may no longer change
            // its group.
            std::string why = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot become nobody";
            (void)!write(pipeEnds[1], why.data(), why.size());
            // Leaves at once, without returning into gtest, whose TearDown would delete the folder
            // while the parent still uses it.
            _exit(0);
        }
        // The parent has to close its own copy of the write end, or the read loop below would
        // never see the end of the data.
        close(pipeEnds[1]);
        std::string why;
        char buffer[256];
        // Reads until the child has closed its end by exiting. Only then is waitpid called, so a
        // long message cannot block both processes.
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            why.append(buffer, static_cast<size_t>(n));
        close(pipeEnds[0]);
        waitpid(pid, nullptr, 0);
        EXPECT_EQ(why, "");
    }
    for (const std::string& n : DamagedFiles(m_dir))
        fs::permissions(m_dir + n, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(EconomyTest, CloudImageIsAcceptedOnlyAtFullSize) {
    g->m_l유저머니 = 5555;
    std::vector<uint8_t> image = g->GetScrambledImage();
    g->ResetForTests();
    const std::vector<uint8_t> before = Image();
    // One byte short, the closest size that has to be refused. The checks below show that a
    // refusal changes neither memory nor disk.
    std::vector<uint8_t> cut(image.begin(), image.end() - 1);
    EXPECT_FALSE(g->SetRecordFromImage(cut));
    EXPECT_FALSE(g->SetRecordFromImage({}));
    EXPECT_EQ(Image(), before);
    EXPECT_FALSE(fs::exists(SavePath()));

    SaveRecord shown;
    // Unpacks into a separate record, so a cloud save can be shown to the player before the
    // current one is given up.
    ASSERT_TRUE(G::UnscrambleImage(image, &shown));
    EXPECT_EQ(shown.m_l유저머니, 5555);
    EXPECT_EQ(g->m_l유저머니, 1000) << "reading an image for display leaves the record alone";
    EXPECT_TRUE(g->SetRecordFromImage(image));
    EXPECT_EQ(g->m_l유저머니, 5555);
    // Accepting an image also writes it to disk at once; no separate Save call is made here.
    EXPECT_EQ(fs::file_size(SavePath()), kSaveRecordSize);
}

} // namespace
