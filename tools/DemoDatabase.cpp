/*
 * Generates a demo hospital database in SQLite: reference tables, a staff directory, patients, and
 * visits with their charges. WriteDemoDatabase opens a temporary file next to the target and fills
 * the tables in one transaction, always in the same order. The directory, patient and visit fills
 * share one TRandom seeded from the options, so a given seed reproduces every row, while doctors
 * come from a fixed seed of their own. Indexes and statistics follow before the file is renamed
 * onto the target. TInserter binds each row's columns in order to one prepared INSERT.
 * TTemporaryFile and the signal handlers share a global path so the partial file is removed on
 * exceptions and on terminating signals.
 */
#include "tools/DemoDatabase.h"

#include <sqlite3.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "data/HastaneSchema.h"
#include "platform/db/DBError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Signals.h"

namespace halvenk {

namespace {

// --- Vocabulary --------------------------------------------------------------------------------

constexpr std::string_view kFirstNames[] = {
    "Ahmet",  "Mehmet", "Mustafa", "Ali",    "Hüseyin", "Hasan",  "İbrahim",  "İsmail",
    "Osman",  "Yusuf",  "Murat",   "Ömer",   "Ramazan", "Halil",  "Süleyman", "Abdullah",
    "Emre",   "Burak",  "Çağrı",   "Oğuz",   "Şükrü",   "Gökhan", "Tolga",    "Serkan",
    "Fatma",  "Ayşe",   "Emine",   "Hatice", "Zeynep",  "Elif",   "Meryem",   "Şerife",
    "Zehra",  "Sultan", "Hanife",  "Merve",  "Özlem",   "Gülşen", "Büşra",    "Esra",
    "Çiğdem", "Dilek",  "Gizem",   "Işıl",   "Nurşen",  "Ülkü",   "Sevgi",    "Yasemin",
};

constexpr std::string_view kSurnames[] = {
    "Yılmaz",  "Kaya",    "Demir",  "Şahin",  "Çelik", "Yıldız", "Yıldırım", "Öztürk",
    "Aydın",   "Özdemir", "Arslan", "Doğan",  "Kılıç", "Aslan",  "Çetin",    "Kara",
    "Koç",     "Kurt",    "Özkan",  "Şimşek", "Polat", "Özcan",  "Korkmaz",  "Çakır",
    "Erdoğan", "Yavuz",   "Can",    "Acar",   "Şen",   "Aktaş",  "Güler",    "Yalçın",
    "Güneş",   "Bozkurt", "Bulut",  "Keskin", "Ünal",  "Turan",  "Gül",      "Özer",
    "Işık",    "Kaplan",  "Avcı",   "Sarı",   "Tekin", "Taş",    "Köse",     "Ateş",
};

// The same names in ASCII letters, for e-mail addresses.
constexpr std::string_view kFirstNamesAscii[] = {
    "ahmet",  "mehmet", "mustafa", "ali",    "huseyin", "hasan",  "ibrahim",  "ismail",
    "osman",  "yusuf",  "murat",   "omer",   "ramazan", "halil",  "suleyman", "abdullah",
    "emre",   "burak",  "cagri",   "oguz",   "sukru",   "gokhan", "tolga",    "serkan",
    "fatma",  "ayse",   "emine",   "hatice", "zeynep",  "elif",   "meryem",   "serife",
    "zehra",  "sultan", "hanife",  "merve",  "ozlem",   "gulsen", "busra",    "esra",
    "cigdem", "dilek",  "gizem",   "isil",   "nursen",  "ulku",   "sevgi",    "yasemin",
};

constexpr std::string_view kSurnamesAscii[] = {
    "yilmaz",  "kaya",    "demir",  "sahin",  "celik", "yildiz", "yildirim", "ozturk",
    "aydin",   "ozdemir", "arslan", "dogan",  "kilic", "aslan",  "cetin",    "kara",
    "koc",     "kurt",    "ozkan",  "simsek", "polat", "ozcan",  "korkmaz",  "cakir",
    "erdogan", "yavuz",   "can",    "acar",   "sen",   "aktas",  "guler",    "yalcin",
    "gunes",   "bozkurt", "bulut",  "keskin", "unal",  "turan",  "gul",      "ozer",
    "isik",    "kaplan",  "avci",   "sari",   "tekin", "tas",    "kose",     "ates",
};

// FillDirectory indexes the Turkish and ASCII tables with the same position, so each pair must
// stay the same length and in the same order.
static_assert(std::size(kFirstNames) == std::size(kFirstNamesAscii));
static_assert(std::size(kSurnames) == std::size(kSurnamesAscii));

constexpr std::string_view kDepartments[] = {
    "Dahiliye",
    "Genel Cerrahi",
    "Kadın Hastalıkları ve Doğum",
    "Çocuk Sağlığı ve Hastalıkları",
    "Göz Hastalıkları",
    "Kulak Burun Boğaz",
    "Ortopedi ve Travmatoloji",
    "Kardiyoloji",
    "Nöroloji",
    "Üroloji",
    "Dermatoloji",
    "Fizik Tedavi ve Rehabilitasyon",
    "Acil Servis",
    "Psikiyatri",
    "Göğüs Hastalıkları",
    "Enfeksiyon Hastalıkları",
    "Beyin ve Sinir Cerrahisi",
    "Radyoloji",
    "Ağız ve Diş Sağlığı",
    "Genel Yoğun Bakım",
};
// Doctor codes are given in blocks: department d (0-based) owns codes 3d+1 to 3d+3. With 20
// departments that makes codes 1 to 60.
constexpr int kDoctorsPerDepartment = 3;

constexpr std::string_view kTitles[] = {"Dr.", "Uzm. Dr.", "Op. Dr.", "Doç. Dr.", "Prof. Dr."};

struct TInstitution {
  std::string_view name;
  bool gss;
  int weight;  // share of the visits, in thousandths
};

// Each institution's number is its position plus 1. The weights sum to exactly 1000, matching the
// Below(1000) draw in PickInstitution.
constexpr TInstitution kInstitutions[] = {
    {"SGK Genel Sağlık Sigortası", true, 420},
    {"SGK Emekli Sandığı", true, 120},
    {"SGK Bağ-Kur", true, 90},
    {"SGK Genel Sağlık Sigortası - Yeşil Kart Devri", true, 40},
    {"SGK İş Kazası ve Meslek Hastalığı", true, 15},
    {"SGK Trafik Kazası Sağlık Giderleri", true, 10},
    {"SGK Adli Vakalar", true, 5},
    {"SGK 65 Yaş Aylığı Alanlar", true, 20},
    {"SGK Harp Malulleri ve Şehit Yakınları", true, 5},
    {"SGK Yurt Dışı Sigortalılar (Sosyal Güvenlik Sözleşmesi Kapsamında Yardım Talep Belgesi "
     "ile Başvuranlar)",
     true, 5},
    {"Ücretli Hasta", false, 80},
    {"Anadolu Sigorta A.Ş. Tamamlayıcı Sağlık", false, 30},
    {"Allianz Sigorta A.Ş. Özel Sağlık", false, 25},
    {"Axa Sigorta A.Ş.", false, 20},
    {"Türkiye Sigorta A.Ş.", false, 20},
    {"Mapfre Sigorta A.Ş.", false, 10},
    {"Acıbadem Sigorta A.Ş.", false, 10},
    {"Belediye Personeli Anlaşması", false, 10},
    {"Üniversite Personeli Anlaşması", false, 10},
    {"Büyükelçilik Personeli", false, 5},
    {"Turist Sağlık Sigortası", false, 10},
    {"Kamu Kurumu Sevkli", false, 20},
    {"Kızılay Yardım Programı", false, 5},
    {"Askeri Personel Anlaşması", false, 15},
};
// PickInstitution returns it for 5 draws in 1000.
constexpr int kUnknownInstitution = 99;  // a number without a KURUM row

constexpr std::string_view kLogins[] = {
    "ayse.kaya",  "mehmet.oz",  "zehra.sen",  "ali.demir",  "fatma.can",  "emre.koc",
    "elif.acar",  "hasan.kurt", "merve.tas",  "omer.gul",   "sevgi.ates", "burak.isik",
    "dilek.avci", "osman.sari", "gizem.unal", "tolga.kara",
};

// ISLEMTIPI codes are the positions plus 1, giving 1 to 40; charges draw within that range.
constexpr std::string_view kProcedures[] = {
    "Poliklinik Muayenesi",
    "Acil Muayene",
    "Kontrol Muayenesi",
    "Hemogram",
    "Biyokimya Paneli",
    "Tam İdrar Tahlili",
    "Sedimantasyon",
    "CRP",
    "TSH",
    "HbA1c",
    "Akciğer Grafisi",
    "Batın Ultrasonografisi",
    "Beyin MR",
    "Bilgisayarlı Tomografi",
    "EKG",
    "Efor Testi",
    "Ekokardiyografi",
    "Holter",
    "Solunum Fonksiyon Testi",
    "Odyometri",
    "Göz Dibi Muayenesi",
    "Pansuman",
    "Dikiş",
    "Alçı Uygulaması",
    "Enjeksiyon",
    "Serum Takılması",
    "Kan Alma",
    "Gastroskopi",
    "Kolonoskopi",
    "Fizik Tedavi Seansı",
    "Diş Çekimi",
    "Dolgu",
    "Kanal Tedavisi",
    "Yatak Ücreti",
    "Yoğun Bakım Günü",
    "Ameliyathane Kullanımı",
    "Anestezi",
    "Konsültasyon",
    "Refakatçi Ücreti",
    "Ambulans Hizmeti",
};

// MALZEME codes are the positions plus 1, giving 1 to 30.
constexpr std::string_view kMaterials[] = {
    "Enjektör 5 ml",
    "Enjektör 10 ml",
    "Serum Seti",
    "İntraket",
    "Steril Gaz Bez",
    "Elastik Bandaj",
    "Alçı Sargı",
    "Sütür",
    "Foley Sonda",
    "İdrar Torbası",
    "Eldiven (Steril)",
    "Maske",
    "Oksijen Maskesi",
    "Nebülizatör Seti",
    "Kateter",
    "Flaster",
    "Batikon",
    "İzotonik 500 ml",
    "Dekstroz 500 ml",
    "Ringer Laktat",
    "Parasetamol Ampul",
    "Antibiyotik Ampul",
    "Heparin",
    "Kan Torbası",
    "Dren",
    "Trakeostomi Kanülü",
    "Koter Ucu",
    "Bistüri",
    "Atel",
    "Boyunluk",
};

// Cash desks 1-8 are in VEZNEKASA; desk 8 has no VEZNEADI row and desk 9 has a VEZNEADI row but
// no VEZNEKASA row, so neither shows a name in the invoice list.
constexpr std::string_view kCashDeskNames[] = {
    "Merkez Vezne",        "Acil Vezne",        "Poliklinik Veznesi",
    "Laboratuvar Veznesi", "Radyoloji Veznesi", "Yataklı Servis Veznesi",
    "Ağız Diş Veznesi",
};

constexpr std::string_view kFloors[] = {"Bodrum Kat", "Zemin Kat", "1. Kat", "2. Kat",
                                        "3. Kat",     "4. Kat",    "5. Kat", "Ek Bina"};

// A relative weight for the weighted draw in FillDirectory, plus three positions picked with equal
// chance. A null code is written as NULL in the type column.
struct TStaffType {
  const char* code;  // nullptr: no type
  int weight;
  std::array<std::string_view, 3> positions;
};

// The weights add up to 100, but FillDirectory sums them at run time, so they need not.
constexpr TStaffType kStaffTypes[] = {
    {"S", 15, {"Sekreter", "Tıbbi Sekreter", "Poliklinik Sekreteri"}},
    {"D", 30, {"Uzman Doktor", "Pratisyen Doktor", "Asistan Doktor"}},
    {"H", 35, {"Hemşire", "Sorumlu Hemşire", "Ebe"}},
    {"Y", 8, {"Başhekim", "Başhekim Yardımcısı", "Hastane Müdürü"}},
    {"T", 7, {"Teknisyen", "Biyomedikal Teknisyeni", "Bilgi İşlem"}},
    {nullptr, 5, {"Santral", "Danışma", "Güvenlik"}},
};

// --- Deterministic choices -------------------------------------------------------------------

// SplitMix64: the same sequence from the same seed everywhere (the standard library's
// distributions are not fixed across implementations).
class TRandom {
 public:
  explicit TRandom(uint64_t ASeed) : FState(ASeed) {}
  // Advances the state by a fixed odd increment, wrapping modulo 2^64, then scrambles the result
  // with two xor-shift-multiply rounds and a final xor-shift.
  uint64_t Next() {
    uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= result < n
  uint64_t Below(uint64_t ABound) { return uint64_t((unsigned __int128)Next() * ABound >> 64); }
  // True for APercent of the 100 values 0..99: Percent(0) is never true and Percent(100) always
  // is.
  bool Percent(int APercent) { return Below(100) < uint64_t(APercent); }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  uint64_t FState;
};

// --- SQLite writing ----------------------------------------------------------------------------

struct TDatabaseCloser {
  // sqlite3_close_v2 defers the actual close while prepared statements on the connection remain
  // unfinalized.
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct TStatementFinalizer {
  void operator()(sqlite3_stmt* st) const noexcept { sqlite3_finalize(st); }
};

// SQLITE_OK, SQLITE_ROW and SQLITE_DONE count as success. With a connection, the message and
// extended code come from it. Without one, as when closing, they come from the code itself via
// sqlite3_errstr.
void Check(int ACode, sqlite3* ADb) {
  if (ACode == SQLITE_OK || ACode == SQLITE_ROW || ACode == SQLITE_DONE) return;
  throw EDatabaseError(FromUtf8(ADb ? sqlite3_errmsg(ADb) : sqlite3_errstr(ACode)),
                       ADb ? sqlite3_extended_errcode(ADb) : ACode);
}

void Exec(sqlite3* ADb, std::string_view ASql) {
  // A string_view need not end in NUL, and sqlite3_exec needs a terminated string, hence the copy.
  Check(sqlite3_exec(ADb, std::string(ASql).c_str(), nullptr, nullptr, nullptr), ADb);
}

// One prepared INSERT, bound column by column and stepped once per row.
class TInserter {
 public:
  TInserter(sqlite3* ADb, const char* ASql) : FDb(ADb) {
    sqlite3_stmt* raw = nullptr;
    Check(sqlite3_prepare_v2(ADb, ASql, -1, &raw, nullptr), ADb);
    FStatement.reset(raw);
  }
  TInserter& Int(int64_t AValue) {
    // SQLite numbers parameters from 1, hence the pre-increment. Each bind takes the next ?, so
    // chained calls must follow the INSERT's column order.
    Check(sqlite3_bind_int64(FStatement.get(), ++FColumn, AValue), FDb);
    return *this;
  }
  TInserter& Real(double AValue) {
    Check(sqlite3_bind_double(FStatement.get(), ++FColumn, AValue), FDb);
    return *this;
  }
  // The text must stay alive until Row() returns.
  TInserter& Text(std::string_view AValue) {
    // SQLITE_STATIC tells SQLite not to copy the text, hence the lifetime rule. The explicit
    // length lets a view without a NUL terminator be bound.
    Check(sqlite3_bind_text(FStatement.get(), ++FColumn, AValue.data(), int(AValue.size()),
                            SQLITE_STATIC),
          FDb);
    return *this;
  }
  TInserter& Null() {
    Check(sqlite3_bind_null(FStatement.get(), ++FColumn), FDb);
    return *this;
  }
  TInserter& IntOrNull(bool APresent, int64_t AValue) { return APresent ? Int(AValue) : Null(); }
  TInserter& TextOrNull(bool APresent, std::string_view AValue) {
    return APresent ? Text(AValue) : Null();
  }
  // Step inserts the row, and reset makes the statement runnable again. FColumn restarts, so the
  // next row binds from parameter 1.
  void Row() {
    Check(sqlite3_step(FStatement.get()), FDb);
    Check(sqlite3_reset(FStatement.get()), FDb);
    FColumn = 0;
  }

 private:
  sqlite3* FDb;
  std::unique_ptr<sqlite3_stmt, TStatementFinalizer> FStatement;
  int FColumn = 0;
};

// The temporary file being written, for the signal handlers: SIGINT, SIGTERM, SIGHUP and
// SIGQUIT remove it before their default action ends the program. SQLite writes by path, so the
// file cannot be created unlinked; removing it in the handler is the way left.
char g_temporary_path[4096];
volatile sig_atomic_t g_has_temporary = 0;
const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RemoveTemporaryAndEnd(int ASignal) {
  // unlink is async-signal-safe. The signal is then raised again with its default action, so the
  // program still ends as that signal would end it.
  if (g_has_temporary) ::unlink(g_temporary_path);
  RaiseWithDefaultAction(ASignal);
}

// Removes the temporary file unless the database was completed and renamed, also when a
// signal ends the program meanwhile.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(std::string APath) : FPath(std::move(APath)) {
    // The path must fit in the global buffer together with its NUL.
    if (FPath.size() >= sizeof g_temporary_path)
      throw EArgumentException(FromUtf8("The path '" + FPath + "' is too long"));
    // The path is copied before the flag is set, so a handler never sees the flag with a stale
    // path.
    std::memcpy(g_temporary_path, FPath.c_str(), FPath.size() + 1);
    g_has_temporary = 1;
    struct sigaction handler {};
    handler.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&handler.sa_mask);
    // Each previous disposition is saved in FPrevious, and the destructor restores it.
    for (size_t i = 0; i < std::size(kCleanupSignals); ++i) {
      ::sigaction(kCleanupSignals[i], nullptr, &FPrevious[i]);
      // A signal the caller ignores (nohup) stays ignored.
      if (FPrevious[i].sa_handler != SIG_IGN) ::sigaction(kCleanupSignals[i], &handler, nullptr);
    }
  }
  // Deletes the file unless Release emptied the path, then clears the flag before putting the
  // previous handlers back.
  ~TTemporaryFile() {
    if (!FPath.empty()) std::remove(FPath.c_str());
    g_has_temporary = 0;
    for (size_t i = 0; i < std::size(kCleanupSignals); ++i)
      ::sigaction(kCleanupSignals[i], &FPrevious[i], nullptr);
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  const std::string& Path() const { return FPath; }
  // Called once the file has its final name, so neither the destructor nor a later signal removes
  // anything at the old path.
  void Release() {
    g_has_temporary = 0;
    FPath.clear();
  }

 private:
  std::string FPath;
  struct sigaction FPrevious[std::size(kCleanupSignals)]{};
};

// --- Tables ------------------------------------------------------------------------------------

void FillReferenceTables(sqlite3* ADb, TDemoCounts& ACounts) {
  {
    // The third column is "T" or "F" from gss. ACounts gets the number of rows written.
    TInserter kurum(ADb, "INSERT INTO KURUM VALUES (?, ?, ?)");
    int no = 1;
    for (const TInstitution& k : kInstitutions)
      kurum.Int(no++).Text(k.name).Text(k.gss ? "T" : "F").Row();
    ACounts.Institutions = no - 1;
  }
  {
    TInserter bolum(ADb, "INSERT INTO BOLUM VALUES (?, ?)");
    // Department codes run from 101 in array order, which matches the 101 + department written for
    // visits.
    int code = 101;
    for (std::string_view name : kDepartments) bolum.Int(code++).Text(name).Row();
    ACounts.Departments = int64_t(std::size(kDepartments));
  }
  {
    // Doctors get a fixed seed of their own, so their names are the same whatever seed the options
    // give.
    TRandom random(0x5EED'D0C7);  // doctors do not change with the visits' seed
    TInserter dradi(ADb, "INSERT INTO DRADI VALUES (?, ?)");
    const int doctors = int(std::size(kDepartments)) * kDoctorsPerDepartment;
    // Codes 1 to 60 line up with the three-per-department blocks that visits draw from.
    for (int code = 1; code <= doctors; ++code) {
      // One draw per statement: the order of evaluation within an expression is not fixed.
      std::string name(random.Pick(kTitles));
      name += ' ';
      name += random.Pick(kFirstNames);
      name += ' ';
      name += random.Pick(kSurnames);
      dradi.Int(code).Text(name).Row();
    }
    ACounts.Doctors = doctors;
  }
  {
    TInserter tip(ADb, "INSERT INTO ISLEMTIPI VALUES (?, ?)");
    int code = 1;
    for (std::string_view name : kProcedures) tip.Int(code++).Text(name).Row();
    TInserter malzeme(ADb, "INSERT INTO MALZEME VALUES (?, ?)");
    code = 1;
    for (std::string_view name : kMaterials) malzeme.Int(code++).Text(name).Row();
  }
  {
    TInserter kasa(ADb, "INSERT INTO VEZNEKASA VALUES (?, ?)");
    for (int no = 1; no <= 8; ++no) {
      std::string name = "Kasa " + std::to_string(no);
      kasa.Int(no).Text(name).Row();
    }
    TInserter vezne(ADb, "INSERT INTO VEZNEADI VALUES (?, ?)");
    for (int no = 1; no <= 7; ++no) vezne.Int(no).Text(kCashDeskNames[no - 1]).Row();
    vezne.Int(9).Text("Eski Vezne").Row();
  }
}

void FillDirectory(sqlite3* ADb, TRandom& ARandom, TDemoCounts& ACounts) {
  TInserter rehber(ADb, "INSERT INTO REHBER VALUES (?, ?, ?, ?, ?, ?, ?)");
  int total_weight = 0;
  for (const TStaffType& t : kStaffTypes) total_weight += t.weight;
  const int staff = 320;
  // Every row makes the same draws whatever its flags turn out to be, so each later row, and each
  // table filled after this one, sees the same sequence.
  for (int i = 0; i < staff; ++i) {
    const size_t first = ARandom.Below(std::size(kFirstNames));
    const size_t last = ARandom.Below(std::size(kSurnames));
    // Weighted pick. w lies in [0, 100) and each weight is subtracted until w falls below one. For
    // example, w = 50 gives 35 after "S", 5 after "D", and 5 < 35 picks "H".
    int w = int(ARandom.Below(uint64_t(total_weight)));
    const TStaffType* type = &kStaffTypes[0];
    for (const TStaffType& t : kStaffTypes) {
      if (w < t.weight) {
        type = &t;
        break;
      }
      w -= t.weight;
    }
    std::string name = std::string(kFirstNames[first]) + " " + std::string(kSurnames[last]);
    std::string dahili = std::to_string(1000 + ARandom.Below(9000));
    // Initializers of one declaration run left to right, so these draws have a fixed order, unlike
    // operands within a single expression.
    const int operator_code = int(30 + ARandom.Below(30)), block = int(ARandom.Below(1000)),
              pair1 = int(ARandom.Below(100)), pair2 = int(ARandom.Below(100));
    char cep[32];
    // For example, operator 42, block 7 and pairs 3 and 58 give "0542 007 03 58".
    std::snprintf(cep, sizeof cep, "05%02d %03d %02d %02d", operator_code, block, pair1, pair2);
    // The ASCII tables share the indexes first and last, so the address spells the same name.
    std::string mail = std::string(kFirstNamesAscii[first]) + "." +
                       std::string(kSurnamesAscii[last]) + "@corvala-hastanesi.example";
    const bool has_name = !ARandom.Percent(1);
    std::string_view position = type->positions[ARandom.Below(3)];
    std::string_view floor = ARandom.Pick(kFloors);
    const bool has_dahili = !ARandom.Percent(3), has_cep = ARandom.Percent(60),
               has_mail = ARandom.Percent(70);
    rehber.TextOrNull(has_name, name)
        .Text(position)
        .Text(floor)
        .TextOrNull(has_dahili, dahili)
        .TextOrNull(has_cep, cep)
        .TextOrNull(has_mail, mail)
        .TextOrNull(type->code != nullptr, type->code ? type->code : "")
        .Row();
  }
  // Names that differ only where Turkish alphabetical order and byte order part (C/Ç, G/Ğ,
  // I/İ, ı/i, O/Ö, S/Ş, U/Ü) or in a blank, so that the directory's order can be checked by
  // hand. They take no random numbers: the rows above and every table after stay as they were.
  constexpr std::string_view kOrderNames[] = {
      "Çağlar Ekinci", "Cağlar Ekinci", "Doğan Ekinci",   "Dogan Ekinci",
      "İrmak Ekinci",  "Irmak Ekinci",  "Özge Ekinci",    "Ozge Ekinci",
      "Şebnem Ekinci", "Sebnem Ekinci", "Sila Ekinci",    "Sıla Ekinci",
      "Ümran Ekinci",  "Umran Ekinci",  "Alperen Ekinci", "Alp Eren Ekinci"};
  // The fixed rows get extensions 4100 to 4115, with no mobile number or mail.
  int extension = 4100;
  for (std::string_view name : kOrderNames) {
    rehber.Text(name)
        .Text("Tıbbi Sekreter")
        .Text("Ek Bina")
        .Text(std::to_string(extension++))
        .Null()
        .Null()
        .Text("S")
        .Row();
  }
  // 320 random rows plus the 16 fixed ones, 336 in all.
  ACounts.Staff = staff + int64_t(std::size(kOrderNames));
}

void FillPatients(sqlite3* ADb, TRandom& ARandom, int64_t APatients, TDemoCounts& ACounts) {
  // File numbers run from 1000001 to 1000000 + APatients, in order.
  TInserter kimlik(ADb, "INSERT INTO KIMLIK VALUES (?, ?, ?)");
  for (int64_t i = 0; i < APatients; ++i) {
    // About one patient in a hundred is registered without a first name.
    const bool has_first_name = !ARandom.Percent(1);
    // The first name is drawn even when it is not written, so every patient takes three draws.
    std::string_view first = ARandom.Pick(kFirstNames);
    std::string_view last = ARandom.Pick(kSurnames);
    kimlik.Int(1000001 + i).TextOrNull(has_first_name, first).Text(last).Row();
  }
  ACounts.Patients = APatients;
}

// The first draw returns the unknown number for 5 in 1000. Otherwise a second draw is walked
// through the weights, which total 1000. For example, w = 545 gives 125 after the first, 5 after
// the second, and 5 < 90 picks institution 3.
int PickInstitution(TRandom& ARandom) {
  if (ARandom.Below(1000) < 5) return kUnknownInstitution;
  int w = int(ARandom.Below(1000));
  for (size_t i = 0; i < std::size(kInstitutions); ++i) {
    if (w < kInstitutions[i].weight) return int(i) + 1;
    w -= kInstitutions[i].weight;
  }
  return 1;
}

void RandomCode(TRandom& ARandom, char* AOut, int ALength) {
  // 31 characters; sizeof counts the NUL, hence the -1. AOut must hold ALength + 1 bytes.
  static const char alphabet[] = "ABCDEFGHJKLMNPRSTUVYZ0123456789";
  for (int i = 0; i < ALength; ++i) AOut[i] = alphabet[ARandom.Below(sizeof alphabet - 1)];
  AOut[ALength] = 0;
}

void FillVisits(sqlite3* ADb, TRandom& ARandom, int64_t AVisits, int64_t APatients,
                TDemoCounts& ACounts) {
  TInserter protokol(ADb, "INSERT INTO PROTOKOL VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  TInserter islem(ADb, "INSERT INTO ISLEMYAP VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const TDateTime first_day = EncodeDate(2023, 1, 1);
  // The four years 2023 to 2026, which include one leap day: 1461 days.
  const int64_t days = int64_t(EncodeDate(2027, 1, 1) - first_day);
  const int departments = int(std::size(kDepartments));
  int64_t charge_no = 0, invoice_no = 5000000;
  char gtarih[24], takip[12], basvuru[16];
  for (int64_t i = 0; i < AVisits; ++i) {
    // Visits come in the order of their time: day by day across the four years.
    const int64_t day = i * days / AVisits;
    // Day i * days / AVisits spreads visits evenly. For example, 2922 visits put two on each day,
    // and visit 5 falls on day 2. 85% of hours lie in 8..17 and the rest in 0..23.
    const int hour = ARandom.Percent(85) ? int(8 + ARandom.Below(10)) : int(ARandom.Below(24));
    const int minute = int(ARandom.Below(60)), second = int(ARandom.Below(60));
    TDateParts date = DecodeDate(first_day + double(day));
    std::snprintf(gtarih, sizeof gtarih, "%04d-%02d-%02d %02d:%02d:%02d", date.Year, date.Month,
                  date.Day, hour, minute, second);

    // Visit numbers start at 23000001 in order. The unmatched file numbers lie just past the last
    // patient: with 1000 patients, 1001001 to 1001101.
    const int64_t protokol_no = 23000001 + i;
    // About two visits in a hundred carry a file number without an identity row.
    const int64_t dosya_no =
        ARandom.Percent(2)
            ? 1000001 + APatients + int64_t(ARandom.Below(uint64_t(APatients / 10 + 1)))
            : 1000001 + int64_t(ARandom.Below(uint64_t(APatients)));
    const int department = int(ARandom.Below(uint64_t(departments)));
    const int kurum = PickInstitution(ARandom);
    // Institution n is kInstitutions[n - 1]. The unknown number is tested first, because indexing
    // with it would run past the table.
    const bool gss = kurum != kUnknownInstitution && kInstitutions[kurum - 1].gss;
    const bool has_takip = gss ? ARandom.Percent(80) : ARandom.Percent(5);
    // The code is drawn even when has_takip is false, so the draws that follow do not shift.
    RandomCode(ARandom, takip, 7);
    // Ten digits, zero-padded, from a draw below 10^10.
    std::snprintf(basvuru, sizeof basvuru, "%010llu",
                  (unsigned long long)ARandom.Below(10000000000ull));
    const uint64_t provizyon = ARandom.Below(100);
    // The shares are N 88%, D 4%, A 3%, I 2%, T 2% and NULL 1%.
    const char* provizyon_tipi = provizyon < 88   ? "N"
                                 : provizyon < 92 ? "D"
                                 : provizyon < 95 ? "A"
                                 : provizyon < 97 ? "I"
                                 : provizyon < 99 ? "T"
                                                  : nullptr;
    const uint64_t takip_turu = ARandom.Below(100);
    // The shares are A 75%, Y 15%, G 7% and NULL 3%.
    const char* takip_turu_kodu = takip_turu < 75   ? "A"
                                  : takip_turu < 90 ? "Y"
                                  : takip_turu < 97 ? "G"
                                                    : nullptr;
    // A doctor from the visit's department block. For example, department 4 draws among codes 13
    // to 15.
    int dr_kodu =
        department * kDoctorsPerDepartment + 1 + int(ARandom.Below(kDoctorsPerDepartment));
    const uint64_t doctor_case = ARandom.Below(200);  // 0: no doctor, 1-2: an unknown one
    const bool has_bolum = !ARandom.Percent(1);
    const int hasta_a_y = ARandom.Percent(85) ? 1 : 2;
    const bool has_basvuru = ARandom.Percent(50);
    std::string_view acan = ARandom.Pick(kLogins);
    const bool changed = ARandom.Percent(35);
    std::string_view degistiren = ARandom.Pick(kLogins);

    // The unknown doctor is written as 999, a code no DRADI row has (they run 1 to 60).
    protokol.Int(protokol_no)
        .Int(dosya_no)
        .Text(gtarih)
        .IntOrNull(has_bolum, 101 + department)
        .IntOrNull(doctor_case != 0, doctor_case < 3 ? 999 : dr_kodu)
        .Int(kurum)
        .Int(hasta_a_y)
        .TextOrNull(has_takip, takip)
        .TextOrNull(has_basvuru, basvuru)
        .Text(acan)
        .TextOrNull(changed, degistiren)
        .TextOrNull(provizyon_tipi != nullptr, provizyon_tipi ? provizyon_tipi : "")
        .TextOrNull(takip_turu_kodu != nullptr, takip_turu_kodu ? takip_turu_kodu : "")
        .Row();

    // About one visit in eight has no charge at all.
    const int charges = ARandom.Percent(12) ? 0 : int(1 + ARandom.Below(5));
    for (int c = 0; c < charges; ++c) {
      const bool material = ARandom.Percent(15);
      const bool invoiced = ARandom.Percent(70);
      const uint64_t type = ARandom.Below(100);
      // The shares are type 0 50%, 1 20%, 2 10%, 3 8%, 4 5%, 9 2% and NULL 5%.
      const int fatura_tipi = type < 50   ? 0
                              : type < 70 ? 1
                              : type < 80 ? 2
                              : type < 88 ? 3
                              : type < 93 ? 4
                              : type < 95 ? 9
                                          : -1;
      const uint64_t desk = ARandom.Below(100);
      // Desks 1 to 8 take 75%, desk 9 3%, and NULL 22%. The desk number is drawn only in the first
      // case.
      const int kasa = desk < 75 ? int(1 + ARandom.Below(8)) : desk < 78 ? 9 : 0;
      // Amounts run from 5.00 to 2499.99, stored as a REAL.
      const int64_t cents = int64_t(500 + ARandom.Below(249500));
      const int64_t kodu = int64_t(1 + ARandom.Below(std::size(kProcedures)));
      const int64_t malzeme = int64_t(1 + ARandom.Below(std::size(kMaterials)));
      std::string_view login = ARandom.Pick(kLogins);
      // Invoice numbers start at 5000001 and rise only on invoiced charges; uninvoiced charges
      // bind NULL.
      if (invoiced) ++invoice_no;
      // Charge numbers run from 1 across all visits. A charge has either a procedure code or a
      // material code, never both.
      islem.Int(++charge_no)
          .Int(protokol_no)
          .Int(dosya_no)
          .IntOrNull(!material, kodu)
          .IntOrNull(material, malzeme)
          .Real(double(cents) / 100.0)
          .IntOrNull(invoiced, invoice_no)
          .IntOrNull(fatura_tipi >= 0, fatura_tipi)
          .IntOrNull(kasa != 0, kasa)
          .Text(login)
          .Row();
    }
  }
  ACounts.Visits = AVisits;
  ACounts.Charges = charge_no;
}

}  // namespace

// Throws when Visits is below 1 and returns the row counts. Patients number max(50, Visits / 3):
// 9000 visits give 3000 patients, and 100 visits give 50.
TDemoCounts WriteDemoDatabase(const std::string& APath, const TDemoOptions& AOptions) {
  if (AOptions.Visits < 1) throw EArgumentException(u"The number of visits must be at least 1");
  // The process id in the name keeps concurrent runs for the same target apart. Because the name
  // is APath plus a suffix, the file lies in the target's directory.
  TTemporaryFile temporary(APath + ".tmp-" + std::to_string(::getpid()));
  // Removes a leftover from an earlier process that had the same id.
  std::remove(temporary.Path().c_str());
  TDemoCounts counts;
  {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(temporary.Path().c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The handle goes into unique_ptr before Check, so a handle returned by a failed open is
    // closed too.
    std::unique_ptr<sqlite3, TDatabaseCloser> db(raw);
    Check(rc, db.get());
    // A temporary file is thrown away on any failure, so it needs no journal.
    Exec(db.get(), "PRAGMA journal_mode = OFF");
    Exec(db.get(), "PRAGMA synchronous = OFF");
    // A negative cache_size is in KiB: 262144 KiB is 256 MiB.
    Exec(db.get(), "PRAGMA cache_size = -262144");
    Exec(db.get(), "PRAGMA temp_store = MEMORY");
    // The tables are created inside the transaction, and all rows go in before a single COMMIT.
    Exec(db.get(), "BEGIN");
    for (std::string_view table : HastaneSQLiteTables()) Exec(db.get(), table);
    // The directory, patients and visits draw from this one stream in this order; reordering the
    // calls changes every later row.
    TRandom random(AOptions.Seed);
    const int64_t patients = std::max<int64_t>(50, AOptions.Visits / 3);
    FillReferenceTables(db.get(), counts);
    FillDirectory(db.get(), random, counts);
    FillPatients(db.get(), random, patients, counts);
    FillVisits(db.get(), random, AOptions.Visits, patients, counts);
    // Indexes are built after the bulk load, not kept up to date row by row.
    for (std::string_view index : HastaneSQLiteIndexes()) Exec(db.get(), index);
    Exec(db.get(), "COMMIT");
    // Statistics, as a real schema has them, so the planner weighs the date index properly.
    Exec(db.get(), "ANALYZE");
    // The delivered file goes back to the default rollback journal.
    Exec(db.get(), "PRAGMA journal_mode = DELETE");
    // release hands the handle to sqlite3_close so unique_ptr does not close it again. The
    // inserters have already been finalized by the fill functions' scopes.
    Check(sqlite3_close(db.release()), nullptr);
  }
  std::error_code ec;
  // Target and temporary file share a directory, so rename replaces the target in one step.
  std::filesystem::rename(temporary.Path(), APath, ec);
  if (ec) throw EDatabaseError(FromUtf8("Cannot write '" + APath + "': " + ec.message()));
  // Only after a successful rename, so the destructor leaves the finished database in place.
  temporary.Release();
  return counts;
}

}  // namespace halvenk
