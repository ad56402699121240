/*
 * Holds the save record as plain bytes at the head of the one G object and moves it between
 * memory, the save file, scrambled images and the older text format. Load and SetRecordFromImage
 * replace the record as a whole, while defaults and text imports go row by row through
 * g_SaveFieldTable and end in the same two setters. The setters change memory alone; WriteRecord
 * stamps the version and puts a scrambled copy on disk. The import entry points run fix_save_data
 * before that write. Load returning false leaves a zeroed record, not one with default values.
 */
#include "economy/G.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "bridge/JNI_Google.h"
#include "bridge/JNI_Tool.h"
#include "util/TxUtil.h"

namespace {

// A value outside the range stops at its end instead of wrapping: 3000000000 becomes 2147483647.
int32_t clampToInt32(long long value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Length of the longest prefix of `text` of at most `limit` bytes that does not end inside a
// UTF-8 sequence.
size_t utf8Prefix(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text.size();
    // The byte at the limit is the first one dropped. If it is a continuation byte, the cut lies
    // inside a character. With two three-byte syllables and a limit of 4, byte 4 is a continuation
    // and byte 3 a lead byte, so 3 bytes are kept.
    size_t cut = limit;
    // Step back over continuation bytes to the lead byte of the character that was cut.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

// The pointer is set after the constructor has finished, so the constructor must not reach
// GetInstance: that would enter this initialisation a second time.
G* G::MakeInstance() {
    static G instance;
    s_pInstance = &instance;
    return s_pInstance;
}

G::G() {
    std::setlocale(LC_ALL, "");
    // Clears the record's bytes and no more. The members behind it include strings and vectors
    // that are already constructed and must not be overwritten.
    std::memset(RecordBytes(), 0, kSaveRecordSize);
}

// ---- Raw slots ----

int64_t G::GetSlot64(int slot) const {
    // An index outside the table reads as 0, which a caller cannot tell from a stored 0. The bytes
    // are copied with memcpy so that the offset need not be aligned for the type.
    if (slot < 0 || slot >= static_cast<int>(kSlot64Count)) return 0;
    int64_t v;
    std::memcpy(&v, RecordBytes() + kSlot64Offset + 8 * slot, sizeof v);
    return v;
}

// Changes memory only; the value reaches the file with the next WriteRecord. An index out of range
// is dropped silently.
void G::SetSlot64(int slot, int64_t value) {
    if (slot < 0 || slot >= static_cast<int>(kSlot64Count)) return;
    std::memcpy(RecordBytes() + kSlot64Offset + 8 * slot, &value, sizeof value);
}

// Slots are four bytes wide here, so slot 3 starts 12 bytes after kSlot32Offset.
int32_t G::GetSlot32(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(kSlot32Count)) return 0;
    int32_t v;
    std::memcpy(&v, RecordBytes() + kSlot32Offset + 4 * slot, sizeof v);
    return v;
}

void G::SetSlot32(int slot, int32_t value) {
    if (slot < 0 || slot >= static_cast<int>(kSlot32Count)) return;
    std::memcpy(RecordBytes() + kSlot32Offset + 4 * slot, &value, sizeof value);
}

uint8_t G::GetFlag(int index) const {
    if (index < 0 || index >= static_cast<int>(kFlagCount)) return 0;
    return RecordBytes()[kFlagOffset + index];
}

void G::SetFlag(int index, uint8_t value) {
    if (index < 0 || index >= static_cast<int>(kFlagCount)) return;
    RecordBytes()[kFlagOffset + index] = value;
}

// ---- File ----

bool G::Load() {
    unsigned char* data = nullptr;
    long size = 0;
    TxUtil::LoadFile(kSaveFileName, &data, &size);
    // Cleared before the result is looked at, so a failed load does not leave values from an
    // earlier record behind.
    std::memset(RecordBytes(), 0, kSaveRecordSize);
    m_sDamagedRecordName.clear();
    if (!data) {
        // A record that is there but cannot be read would be replaced by the first new save.
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // being there. If the status cannot be read, ec is set and the file stays where it is.
        if (std::filesystem::symlink_status(TxUtil::WritableFile(kSaveFileName), ec).type() !=
                std::filesystem::file_type::not_found &&
            !ec)
            SetAsideDamagedRecord();
        return false;
    }
    // Only a file that is too short is refused; of a longer one the first kSaveRecordSize bytes
    // are used. The buffer has to be freed on this path too.
    if (size < static_cast<long>(kSaveRecordSize)) {
        std::free(data);
        SetAsideDamagedRecord();
        return false;
    }
    // GetScrambledImage calls the same routine to scramble, so both directions depend on it
    // undoing itself.
    TxUtil::SimpleEncrypt(data, static_cast<long>(kSaveRecordSize));
    std::memcpy(RecordBytes(), data, kSaveRecordSize);
    std::free(data);
    // The bytes from the file may fill the field without a terminator; later readers treat it as a
    // C string.
    m_sUID[kUIDSize - 1] = '\0';
    JNI_Google::GetInstance()->LoadAchievement();
    return true;
}

// A cut-off or unreadable record is kept aside for inspection rather than overwritten by the new
// one, and the player is told why the game starts over.
void G::SetAsideDamagedRecord() {
    const std::string from = TxUtil::WritableFile(kSaveFileName);
    // The new name extends the full path, so the file stays in its folder and the rename does not
    // have to cross file systems.
    const std::string stem = from + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string to = stem;
    // Never replace a record kept aside earlier in the same second.
    for (int n = 1; n < 1000 && std::filesystem::exists(to); ++n)
        to = stem + "-" + std::to_string(n);
    // errno has to be read straight after the failed rename, before another library call can
    // change it.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        std::fprintf(stderr, "gostop: the save file %s is not a whole record and cannot be kept aside (%s)\n",
                     from.c_str(), std::strerror(errno));
        // An empty name tells callers that nothing was kept; the player still gets the plain
        // message.
        m_sDamagedRecordName.clear();
        JNI_Tool::ShowToast(kTextDamagedRecord);
        return;
    }
    // The folder is left out because this name is shown to the player.
    m_sDamagedRecordName = std::filesystem::path(to).filename().string();
    std::fprintf(stderr, "gostop: the save file %s is not a whole record; kept as %s, starting afresh\n", from.c_str(),
                 to.c_str());
    JNI_Tool::ShowToast((std::string(kTextDamagedRecord) + "\n(" + m_sDamagedRecordName + ")").c_str());
}

// Scrambles a copy, so the live record stays readable while the image is written or sent.
std::vector<uint8_t> G::GetScrambledImage() const {
    std::vector<uint8_t> image(RecordBytes(), RecordBytes() + kSaveRecordSize);
    TxUtil::SimpleEncrypt(image.data(), static_cast<long>(image.size()));
    return image;
}

// Works on a copy and checks the size first, so on false neither the image nor the output has
// changed. The text field gets its terminator here as in Load.
bool G::UnscrambleImage(const std::vector<uint8_t>& image, SaveRecord* out) {
    if (!out || image.size() != kSaveRecordSize) return false;
    std::vector<uint8_t> plain = image;
    TxUtil::SimpleEncrypt(plain.data(), static_cast<long>(plain.size()));
    std::memcpy(reinterpret_cast<uint8_t*>(out), plain.data(), kSaveRecordSize);
    out->m_sUID[kUIDSize - 1] = '\0';
    return true;
}

// Unscrambles into a local record first, so an image of the wrong size cannot touch the live one.
// True means the image was accepted; whether the write worked is told by LastSaveFailed. The write
// replaces the image's version number with the app's own.
bool G::SetRecordFromImage(const std::vector<uint8_t>& image) {
    SaveRecord record;
    if (!UnscrambleImage(image, &record)) return false;
    std::memcpy(RecordBytes(), &record, kSaveRecordSize);
    WriteRecord();
    return true;
}

bool G::WriteRecord() {
    // Stamped before the image is made, or the file would carry the old number.
    m_iSaveVer = m_appVersion ? m_appVersion() : kDefaultAppVersion;
    std::vector<uint8_t> image = GetScrambledImage();
    TxUtil::WriteError error;
    if (!TxUtil::SaveFile(kSaveFileName, image.data(), static_cast<long>(image.size()), &error)) {
        // Told once per run of failures; every later write tries again.
        if (!m_bSaveFailing) {
            std::fprintf(stderr, "gostop: cannot save the record: %s\n", error.Text().c_str());
            JNI_Tool::ShowToast(kTextSaveFailed);
        }
        // Set after the test above, so a second failure in a row updates the reason without
        // another toast. The next successful write clears it and reports that once.
        m_bSaveFailing = true;
        m_sSaveError = error.Text();
        return false;
    }
    if (m_bSaveFailing) {
        std::fprintf(stderr, "gostop: the record is saved again: %s\n", TxUtil::WritableFile(kSaveFileName).c_str());
        JNI_Tool::ShowToast(kTextSavedAgain);
    }
    m_bSaveFailing = false;
    m_sSaveError.clear();
    return true;
}

// The result does not tell how the write went; LastSaveFailed does.
bool G::Save() {
    WriteRecord();
    return true;
}

// ---- Defaults and import ----

void G::set_save_value(int type, int position, int64_t value) {
    // The type chooses the table and the position the place in it. Some positions stand for named
    // members or need a conversion, and these are caught before the plain slot is written.
    switch (type) {
    case kFieldFlag:
        // A flag is on for exactly 1, so a 2 is stored as 0. ReservedB becomes 0 whatever is
        // given.
        if (position == kPosReservedB)
            m_bReservedB = 0;
        else if (position == kPosSound)
            m_bSound = value == 1;
        else if (position == kPosReservedA)
            m_bReservedA = value == 1;
        else
            SetFlag(position, value == 1);
        break;
    case kField32:
        // The stake's row is of the 32-bit type, but its value lives in a 64-bit slot and so is
        // not clamped here.
        if (position == kPosStake)
            SetSlot64(kSlotStake, value);
        else
            SetSlot32(position, clampToInt32(value));
        break;
    // Play time and cloud save time are given in units a thousand times finer than the stored
    // ones: 90500 is stored as 90, the rest being cut off. Table defaults pass through the same
    // division.
    case kField64:
        if (position == kPosUserMoney)
            m_l유저머니 = value;
        else if (position == kPosComMoney)
            m_l컴머니 = value;
        else if (position == kSlotPlayTime || position == kSlotCloudSaveTime)
            SetSlot64(position, value / 1000);
        else
            SetSlot64(position, value);
        break;
    default:
        break;
    }
}

void G::set_save_string(int type, int position, const std::string& text) {
    if (type != kFieldText || position != kPosUID) return;
    // The whole field is cleared and at most kUIDSize - 1 bytes are copied, so a terminator
    // remains and no tail of a longer old text survives.
    std::memset(m_sUID, 0, kUIDSize);
    std::memcpy(m_sUID, text.data(), utf8Prefix(text, kUIDSize - 1));
}

// A text row becomes "0" without regard to the table's default. The others go through
// set_save_value, so its conversions apply to defaults as well.
void G::set_save_default(int row) {
    if (row < 0 || row >= kSaveFieldCount) return;
    const S_SAVE_FIELD& f = g_SaveFieldTable[row];
    if (f.position == kPosNotStored) return;
    if (f.type == kFieldText)
        set_save_string(f.type, f.position, "0");
    else
        set_save_value(f.type, f.position, f.def);
}

// Touches the fields named in the table and leaves the record's other bytes as they are.
void G::init_save_new() {
    for (int row = 0; row < kSaveFieldCount; ++row)
        set_save_default(row);
}

// strtoll stops at the first character that is not part of the number and gives 0 if there is
// none: "12abc" becomes 12. Numbers too large for it stop at the 64-bit limits.
void G::StoreImported(const S_SAVE_FIELD& row, const std::string& value) {
    switch (row.type) {
    case kFieldText:
        set_save_string(row.type, row.position, value);
        break;
    case kField64:
        set_save_value(row.type, row.position, std::strtoll(value.c_str(), nullptr, 10));
        break;
    default: // flags and 32-bit numbers read like atoi, without its overflow
        set_save_value(row.type, row.position, clampToInt32(std::strtoll(value.c_str(), nullptr, 10)));
        break;
    }
}

int G::FindIdx(const std::string& text, const std::string& name) {
    // The underscore and the equals sign frame the name, so "Money" does not match inside
    // "_UserMoney=". The first match counts, and the index returned is that of the value's first
    // character.
    const std::string key = "_" + name + "=";
    size_t at = text.find(key);
    return at == std::string::npos ? -1 : static_cast<int>(at + key.size());
}

std::string G::ReadString(const std::string& text, const std::string& name) {
    int at = FindIdx(text, name);
    // A missing name and an empty value both come back as an empty string, so callers treat them
    // alike. In "_gold=12\r\n" the value starts at 6 and the line ends at 9, giving "12" once the
    // CR is dropped.
    if (at < 0) return std::string();
    size_t end = text.find('\n', static_cast<size_t>(at));
    std::string value = text.substr(static_cast<size_t>(at), end == std::string::npos ? std::string::npos : end - at);
    // Texts written with CR LF line ends.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return value;
}

// m_sPrevSaveText must be set first. Every stored row is written: a name the text lacks goes back
// to its default and does not keep its current value.
void G::setPrevSaveData() {
    for (int row = 0; row < kSaveFieldCount; ++row) {
        const S_SAVE_FIELD& f = g_SaveFieldTable[row];
        if (f.position == kPosNotStored) continue;
        std::string value = ReadString(m_sPrevSaveText, f.name);
        if (value.empty())
            set_save_default(row);
        else
            StoreImported(f, value);
    }
}

// Changes the record in memory only, so the caller has to write it. An empty value means the
// default. The error pointer may be null, and the message is set on failure alone.
bool G::SetFieldByName(const std::string& name, const std::string& value, std::string* error) {
    for (int row = 0; row < kSaveFieldCount; ++row) {
        const S_SAVE_FIELD& f = g_SaveFieldTable[row];
        if (name != f.name) continue;
        if (f.position == kPosNotStored) {
            if (error) *error = "field " + name + " is not stored in the save record";
            return false;
        }
        if (value.empty())
            set_save_default(row);
        else
            StoreImported(f, value);
        return true;
    }
    if (error) *error = "unknown save field: " + name;
    return false;
}

// Run after an import or after defaults, since either may have put other values into the reserved
// members and the version. It comes before WriteRecord so that the file holds the corrected
// record.
void G::fix_save_data() {
    m_bReservedB = 0;
    m_iReserved43 = 0;
    m_iSaveVer = m_appVersion ? m_appVersion() : kDefaultAppVersion;
    JNI_Google::GetInstance()->LoadAchievement();
}

// Code 0 means there is nothing to import and fills in the defaults; other codes import the text.
// A null text counts as empty, which also sends every stored row to its default.
void G::OnPrevSave(int code, const char* text) {
    if (code != 0) {
        // Read before the import, which overwrites this member as it does other stored fields. It
        // is put back for a cloud import only; with other codes the imported time stands.
        const int64_t keptCloudTime = m_l구글저장시간;
        m_sPrevSaveText = text ? text : "";
        setPrevSaveData();
        if (code == kPrevSaveFromCloud) m_l구글저장시간 = keptCloudTime;
    } else {
        init_save_new();
    }
    fix_save_data();
    WriteRecord();
}

// Takes the same steps as OnPrevSave with the cloud code, so a change to one is likely needed in
// the other.
void G::OnGoogleLoadPrev(const char* text) {
    const int64_t keptCloudTime = m_l구글저장시간;
    m_sPrevSaveText = text ? text : "";
    setPrevSaveData();
    m_l구글저장시간 = keptCloudTime;
    fix_save_data();
    WriteRecord();
}

// ---- Tests ----

void G::ResetRunTime() {
    // Drops the references that keep the round's objects alive. The pointers below do not own them
    // and may dangle from here on, so they are cleared at once.
    m_roundObjects.clear();
    m_pCardSlotManager = nullptr;
    m_pUserManager = nullptr;
    m_pComManager = nullptr;
    m_pMissionManager = nullptr;
    m_pGameBar = nullptr;
    m_pGameBackground = nullptr;
    // These start values repeat the initialisers in the class and must be changed together with
    // them. The app version source is not reset and stays in use.
    m_bHomeReady = 1;
    m_bAutoPlay = 0;
    m_bUserHandShow = 1;
    m_bUserHandSmall = 0;
    m_bComHandView = 0;
    m_bChongTongEnd = m_bThreeBBukEnd = 0;
    m_bUserWin = m_bComWin = 0;
    m_bUserPasan = m_bComPasan = 0;
    m_bNewRecordMoney = m_bNewRecordScore = m_bNewRecordStreak = 0;
    m_bBigGame = 0;
    m_lResultScale = m_lResultScore = m_lResultPoint = 0;
    m_LastSettlement = Settlement{};
    m_lSessionPlayTime = 0;
    m_lRecoverUserMoney = m_lRecoverComMoney = 0;
    m_iComLevel = 0;
    m_iTurn = 1;
    m_iGameResult = 9;
    m_iPrevGameResult = 9;
    m_iChongTongMonth = 0;
    m_iNagariCount = 0;
    m_iBigGameScale = 1;
    m_iSessionGames = 0;
    m_iStealCount = m_iJaBBukCount = m_iKissCount = m_iCleanState = 0;
    m_sPrevSaveText.clear();
    m_bSaveFailing = false;
    m_sSaveError.clear();
    m_sDamagedRecordName.clear();
}

void G::ResetForTests() {
    // The bytes are zeroed first because init_save_new does not reach those outside the table.
    // Nothing is written to the save file here.
    std::memset(RecordBytes(), 0, kSaveRecordSize);
    init_save_new();
    ResetRunTime();
}
