// The statements go to the database exactly as written, line for line, with their parameters,
// fields and design values; the session picks the text a query runs.
#include <gtest/gtest.h>

#include "data/ReportQueries.h"
#include "data/ReportStatements.h"
#include "platform/db/Session.h"
#include "platform/db/SqlText.h"
#include "platform/rtl/DateTime.h"

namespace halvenk {
namespace {

// The four statements as the list queries send them to the Oracle database.
const std::vector<UString> kGss = {
    u"select k.ADI,k.SOYADI,k.DOSYA_NO,p.PROTOKOL_NO,b.BOLUM_ADI,d.ADI_SOYADI,kr.KURUM_ADI,p.GSS_TAKIP_NO,p.GSS_BASVURU_NO,p.KULLANICI_ACAN,",
    u"p.KULLANICI_DEGISTIREN ",
    u"from HASTANE.KURUM kr,hastane.protokol p,hastane.kimlik k,hastane.islemyap a,hastane.dradi d,hastane.bolum b",
    u" where ",
    u" p.GTARIH between :tar1 and :tar2  and",
    u" p.PROTOKOL_NO=a.protokol_no(+) and ",
    u" p.DOSYA_NO=k.DOSYA_NO(+) and ",
    u" p.DOSYA_NO=a.DOSYA_NO(+) and ",
    u" p.DR_KODU=d.DR_KODU(+) and ",
    u" p.BOLUM=b.BOLUM(+) and",
    u" p.KURUM_NO=kr.KURUM_NO and ",
    u" kr.gssmi='T' and p.GSS_TAKIP_NO is null and p.hasta_a_y=1",
    u" group by ",
    u" k.ADI,k.SOYADI,k.DOSYA_NO,p.PROTOKOL_NO,b.BOLUM_ADI,d.ADI_SOYADI,kr.KURUM_ADI,p.GSS_TAKIP_NO,p.GSS_BASVURU_NO,p.KULLANICI_ACAN,p.KULLANICI_DEGISTIREN",
};

const std::vector<UString> kFatura = {
    u"/* Formatted on 11/02/2023 23:10:46 (QP5 v5.388) */",
    u"  SELECT k.ADI,",
    u"         k.SOYADI,",
    u"         k.DOSYA_NO,",
    u"         p.PROTOKOL_NO,",
    u"         b.BOLUM_ADI,",
    u"         d.ADI_SOYADI,",
    u"         kr.KURUM_ADI,",
    u"         decode (a.FATURA_TIPI,0,'AnaKurum',1,'Fark',2,'TSS',3,'ExtraFark')  FaturaTipi,",
    u"    ",
    u"        sum( a.ucreti) Ciro,",
    u"        v.VEZNE_ADI OdetmeAlan,a.LOGIN Ekleyen",
    u"      ",
    u"         ",
    u"         ",
    u"    FROM HASTANE.KURUM   kr,",
    u"         hastane.protokol p,",
    u"         hastane.kimlik  k,",
    u"         hastane.islemyap a,",
    u"         hastane.dradi   d,",
    u"          hastane.islemtipi   i,",
    u"          hastane.malzeme   m,hastane.veznekasa vk,hastane.vezneadi v,",
    u"         hastane.bolum   b",
    u"      ",
    u"        ",
    u"   WHERE     p.GTARIH BETWEEN :tar1 AND :tar2",
    u"         AND p.PROTOKOL_NO = a.protokol_no(+)",
    u"         AND p.DOSYA_NO = k.DOSYA_NO(+)",
    u"         AND p.DOSYA_NO = a.DOSYA_NO(+)",
    u"         AND p.DR_KODU = d.DR_KODU(+)",
    u"         AND p.BOLUM = b.BOLUM(+)",
    u"         AND p.KURUM_NO = kr.KURUM_NO(+)",
    u"         and a.KODU = i.KODU(+) and a.MALZEME_KODU = m.MALZEME_NO(+) and a.KASA_NO = vk.KASA_NO(+) and vk.KASA_NO = v.VEZNE_KODU(+)",
    u"         AND a.FATURA_NO IS NULL",
    u"GROUP BY  k.ADI,",
    u"         k.SOYADI,",
    u"         k.DOSYA_NO,",
    u"         p.PROTOKOL_NO,",
    u"         b.BOLUM_ADI,",
    u"         d.ADI_SOYADI,",
    u"         kr.KURUM_ADI,",
    u"         decode (a.FATURA_TIPI,0,'AnaKurum',1,'Fark',2,'TSS',3,'ExtraFark') ,     v.VEZNE_ADI ,a.LOGIN ",
    u"      ",
};

const std::vector<UString> kAfet = {
    u"/* Formatted on 14/02/2023 18:03:54 (QP5 v5.388) */",
    u"  SELECT TO_CHAR (P.GTARIH, 'DD.MM.YYYY')                                TARIH,",
    u"         P.DOSYA_NO,",
    u"         K.ADI || ' ' || K.SOYADI ADI_SOYADI,",
    u"         P.PROTOKOL_NO,",
    u"         P.BOLUM,",
    u"         B.BOLUM_ADI,",
    u"         P.DR_KODU,",
    u"         D.ADI_SOYADI DOKTOR,",
    u"         DECODE (P.MEDULA_PROVIZYON_TIPI, 'D', 'DOĞAL AFET')            PROVIZYON,",
    u"         DECODE (P.MEDULA_TAKIP_TURU,  'A', 'AYAKTAN',  'Y', 'YATAN')    TEDAVI",
    u"    FROM hastane.PROTOKOL P,",
    u"         hastane.BOLUM   B,",
    u"         hastane.KIMLIK  K,",
    u"         hastane.DRADI   D",
    u"   WHERE     P.GTARIH between :tar1 and :tar2 ",
    u"         AND P.MEDULA_PROVIZYON_TIPI = 'D'",
    u"         AND P.BOLUM = B.BOLUM",
    u"         AND K.DOSYA_NO = P.DOSYA_NO",
    u"         AND P.DR_KODU = D.DR_KODU",
    u"ORDER BY P.GTARIH, P.DOSYA_NO",
};

const std::vector<UString> kRehber = {
    u"select ad,gorev,kat,dahili,cep,mail,decode(tipi,'S','Sekreter','D','Doktor','Y','Yönetim','H','Hemşire')Tur from hastane.rehber ",
    u"",
    u"order by ad asc",
};

struct ListCase {
  TReportList list;
  const char* name;
  const std::vector<UString>* oracle;
  bool dated;
};

const ListCase kLists[] = {
    {TReportList::rlGss, "qr_gss", &kGss, true},
    {TReportList::rlFatura, "qr_fatura", &kFatura, true},
    {TReportList::rlAfet, "qr_afet", &kAfet, true},
    {TReportList::rlRehber, "qr_rehber", &kRehber, false},
};

TEST(ReportStatementsTest, shouldSendTheOracleTextsLineForLine) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    const std::vector<UString>& lines = ReportDefinition(c.list).OracleSQL;
    ASSERT_EQ(lines.size(), c.oracle->size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], (*c.oracle)[i]) << "line " << i + 1;
  }
}

TEST(ReportStatementsTest, shouldChangeNothingButTheParameterMarkers) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    const UString text = JoinStatementLines(*c.oracle);
    TMarkedStatement marked = MarkParameters(text);
    EXPECT_EQ(marked.Text, StringReplaceAll(StringReplaceAll(text, u":tar1", u"?"), u":tar2", u"?"));
    EXPECT_EQ(marked.Markers, c.dated ? (std::vector<UString>{u"tar1", u"tar2"}) : std::vector<UString>{});
    // The SQLite text names the same parameters in the same order.
    EXPECT_EQ(MarkParameters(JoinStatementLines(ReportDefinition(c.list).SQLiteSQL)).Markers,
              marked.Markers);
  }
}

std::string Describe(const std::vector<TFieldDef>& fields) {
  std::string s;
  for (const TFieldDef& f : fields) {
    if (!s.empty()) s += ' ';
    s += ToUtf8(f.Name) + ':';
    s += IsTextField(f.DataType) ? "text" + std::to_string(f.Size) : f.DataType == TFieldType::ftFloat ? "float" : "?";
    if (f.Required) s += '!';
  }
  return s;
}

TEST(ReportStatementsTest, shouldFixEachListsFields) {
  const std::string visit =
      "ADI:text50 SOYADI:text50 DOSYA_NO:float PROTOKOL_NO:float BOLUM_ADI:text30 "
      "ADI_SOYADI:text45 KURUM_ADI:text130 ";
  EXPECT_EQ(Describe(ReportDefinition(TReportList::rlGss).Fields),
            visit + "GSS_TAKIP_NO:text20 GSS_BASVURU_NO:text20 KULLANICI_ACAN:text32 "
                    "KULLANICI_DEGISTIREN:text32");
  EXPECT_EQ(Describe(ReportDefinition(TReportList::rlFatura).Fields),
            visit + "FATURATIPI:text9 CIRO:float ODETMEALAN:text25 EKLEYEN:text32");
  EXPECT_EQ(Describe(ReportDefinition(TReportList::rlAfet).Fields),
            "TARIH:text10 DOSYA_NO:float! ADI_SOYADI:text101 PROTOKOL_NO:float! BOLUM:float "
            "BOLUM_ADI:text30 DR_KODU:float DOKTOR:text45 PROVIZYON:text10 TEDAVI:text7");
  EXPECT_EQ(Describe(ReportDefinition(TReportList::rlRehber).Fields),
            "AD:text100 GOREV:text100 KAT:text100 DAHILI:text100 CEP:text100 MAIL:text100 TUR:text8");
}

TEST(ReportQueriesTest, shouldConfigureTheFourQueriesWithTheirSourcesAndDesignValues) {
  TReportQueries q;
  struct Case {
    TReportList list;
    const char16_t* query;
    TDataSource* source;
    TDateTime tar1, tar2;
  } cases[] = {
      {TReportList::rlGss, u"qr_gss", &q.ds_gss, EncodeDate(2023, 2, 1), EncodeDate(2023, 3, 1)},
      {TReportList::rlFatura, u"qr_fatura", &q.ds_fatura, EncodeDate(2023, 1, 1), EncodeDate(2023, 3, 1)},
      {TReportList::rlAfet, u"qr_afet", &q.ds_afet, EncodeDate(2023, 2, 1), EncodeDate(2023, 3, 1)},
      {TReportList::rlRehber, u"qr_rehber", &q.ds_rehber, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.query));
    TOraQuery& query = q.Query(c.list);
    EXPECT_EQ(query.Name, c.query);
    EXPECT_EQ(&q.DataSource(c.list), c.source);
    EXPECT_EQ(c.source->DataSet(), &query);
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.FieldCount(), int(ReportDefinition(c.list).Fields.size()));
    if (c.list == TReportList::rlRehber) {
      EXPECT_EQ(query.ParamCount(), 0);
      continue;
    }
    ASSERT_EQ(query.ParamCount(), 2);
    EXPECT_EQ(query.ParamByName(u"tar1").DataType, TFieldType::ftDateTime);
    EXPECT_EQ(query.ParamByName(u"tar1").Value, Variant::FromDate(c.tar1));
    EXPECT_EQ(query.ParamByName(u"tar2").DataType, TFieldType::ftDateTime);
    EXPECT_EQ(query.ParamByName(u"tar2").Value, Variant::FromDate(c.tar2));
  }
}

TEST(ReportQueriesTest, shouldRunTheOracleTextUnlessTheDatabaseIsSQLite) {
  TReportQueries q;
  TOraSession session;  // closed: no database to say otherwise
  EXPECT_EQ(session.StatementText(q.qr_fatura), JoinStatementLines(kFatura));
}

}  // namespace
}  // namespace halvenk
