#include "data/ReportStatements.h"

namespace halvenk {

namespace {

// The statements as the hospital information system's Oracle database receives them, line for
// line; blanks at either end of a line are kept as they are.

const std::vector<UString> kGssOracle = {
    u"select "
    u"k.ADI,k.SOYADI,k.DOSYA_NO,p.PROTOKOL_NO,b.BOLUM_ADI,d.ADI_SOYADI,kr.KURUM_ADI,p.GSS_TAKIP_NO,"
    u"p.GSS_BASVURU_NO,p.KULLANICI_ACAN,",
    u"p.KULLANICI_DEGISTIREN ",
    u"from HASTANE.KURUM kr,hastane.protokol p,hastane.kimlik k,hastane.islemyap a,hastane.dradi "
    u"d,hastane.bolum b",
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
    u" k.ADI,k.SOYADI,k.DOSYA_NO,p.PROTOKOL_NO,b.BOLUM_ADI,d.ADI_SOYADI,kr.KURUM_ADI,p.GSS_TAKIP_"
    u"NO,p.GSS_BASVURU_NO,p.KULLANICI_ACAN,p.KULLANICI_DEGISTIREN",
};

const std::vector<UString> kFaturaOracle = {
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
    u"         and a.KODU = i.KODU(+) and a.MALZEME_KODU = m.MALZEME_NO(+) and a.KASA_NO = "
    u"vk.KASA_NO(+) and vk.KASA_NO = v.VEZNE_KODU(+)",
    u"         AND a.FATURA_NO IS NULL",
    u"GROUP BY  k.ADI,",
    u"         k.SOYADI,",
    u"         k.DOSYA_NO,",
    u"         p.PROTOKOL_NO,",
    u"         b.BOLUM_ADI,",
    u"         d.ADI_SOYADI,",
    u"         kr.KURUM_ADI,",
    u"         decode (a.FATURA_TIPI,0,'AnaKurum',1,'Fark',2,'TSS',3,'ExtraFark') ,     "
    u"v.VEZNE_ADI ,a.LOGIN ",
    u"      ",
};

const std::vector<UString> kAfetOracle = {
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

const std::vector<UString> kRehberOracle = {
    u"select "
    u"ad,gorev,kat,dahili,cep,mail,decode(tipi,'S','Sekreter','D','Doktor','Y','Yönetim','H','"
    u"Hemşire')Tur from hastane.rehber ",
    u"",
    u"order by ad asc",
};

// The same statements for the SQLite demo database (the schema of HastaneSchema.h), written to
// give the rows the Oracle statements give:
// - "x = y(+)" is a LEFT JOIN of y; a condition on the outer-joined table written without (+)
//   (a.FATURA_NO IS NULL) filters after the join, so a visit without any charge is kept.
// - Oracle stores no empty strings: NULLIF(x, '') IS NULL wherever a text is tested for NULL,
//   a text that can differ within a group is grouped as NULLIF(x, ''), and the reading side
//   turns an empty text into NULL.
// - "||" treats NULL as the empty string; DECODE without a match is NULL (CASE without ELSE).
// - TO_CHAR(d, 'DD.MM.YYYY') is strftime('%d.%m.%Y', d).
// - Oracle sorts NULLs last, SQLite first: NULLS LAST.
// - The dates are time stamps in the form 'YYYY-MM-DD HH:MM:SS'; datetime() brings a bound value
//   to that form, whether it came as such or with milliseconds (as the SQLite ODBC driver binds
//   a time stamp).

// The outer join of ISLEMYAP is left out: it only repeats a visit's row once per charge, and the
// GROUP BY over every listed column folds the repeats back into one row.
const std::vector<UString> kGssSQLite = {
    u"SELECT k.ADI, k.SOYADI, k.DOSYA_NO, p.PROTOKOL_NO, b.BOLUM_ADI, d.ADI_SOYADI, kr.KURUM_ADI,",
    u"       p.GSS_TAKIP_NO, p.GSS_BASVURU_NO, p.KULLANICI_ACAN, p.KULLANICI_DEGISTIREN",
    u"  FROM PROTOKOL p",
    u"  JOIN KURUM kr ON kr.KURUM_NO = p.KURUM_NO",
    u"  LEFT JOIN KIMLIK k ON k.DOSYA_NO = p.DOSYA_NO",
    u"  LEFT JOIN DRADI d ON d.DR_KODU = p.DR_KODU",
    u"  LEFT JOIN BOLUM b ON b.BOLUM = p.BOLUM",
    u" WHERE p.GTARIH BETWEEN datetime(:tar1) AND datetime(:tar2)",
    u"   AND kr.GSSMI = 'T' AND NULLIF(p.GSS_TAKIP_NO, '') IS NULL AND p.HASTA_A_Y = 1",
    u" GROUP BY k.ADI, k.SOYADI, k.DOSYA_NO, p.PROTOKOL_NO, b.BOLUM_ADI, d.ADI_SOYADI, "
    u"kr.KURUM_ADI,",
    u"          p.GSS_TAKIP_NO, p.GSS_BASVURU_NO, p.KULLANICI_ACAN, p.KULLANICI_DEGISTIREN",
};

// UCRETI has two decimals (NUMBER(14,2)); rounding the binary sum to them gives the decimal sum
// that Oracle computes. The sum is taken over REAL values: SQLite's integer sum fails the whole
// list with "integer overflow" where Oracle's NUMBER does not. The joins of ISLEMTIPI and MALZEME
// stay: they could repeat charges. Within one visit only the charge's columns vary, so the cash
// desk's name and the login are grouped with '' as NULL; the visit's own texts are one value per
// visit.
const std::vector<UString> kFaturaSQLite = {
    u"SELECT k.ADI, k.SOYADI, k.DOSYA_NO, p.PROTOKOL_NO, b.BOLUM_ADI, d.ADI_SOYADI, kr.KURUM_ADI,",
    u"       CASE a.FATURA_TIPI WHEN 0 THEN 'AnaKurum' WHEN 1 THEN 'Fark' WHEN 2 THEN 'TSS'",
    u"                          WHEN 3 THEN 'ExtraFark' END AS FaturaTipi,",
    u"       round(sum(CAST(a.UCRETI AS REAL)), 2) AS Ciro,",
    u"       v.VEZNE_ADI AS OdetmeAlan, a.LOGIN AS Ekleyen",
    u"  FROM PROTOKOL p",
    u"  LEFT JOIN ISLEMYAP a ON a.PROTOKOL_NO = p.PROTOKOL_NO AND a.DOSYA_NO = p.DOSYA_NO",
    u"  LEFT JOIN KIMLIK k ON k.DOSYA_NO = p.DOSYA_NO",
    u"  LEFT JOIN DRADI d ON d.DR_KODU = p.DR_KODU",
    u"  LEFT JOIN BOLUM b ON b.BOLUM = p.BOLUM",
    u"  LEFT JOIN KURUM kr ON kr.KURUM_NO = p.KURUM_NO",
    u"  LEFT JOIN ISLEMTIPI i ON i.KODU = a.KODU",
    u"  LEFT JOIN MALZEME m ON m.MALZEME_NO = a.MALZEME_KODU",
    u"  LEFT JOIN VEZNEKASA vk ON vk.KASA_NO = a.KASA_NO",
    u"  LEFT JOIN VEZNEADI v ON v.VEZNE_KODU = vk.KASA_NO",
    u" WHERE p.GTARIH BETWEEN datetime(:tar1) AND datetime(:tar2)",
    u"   AND NULLIF(a.FATURA_NO, '') IS NULL",
    u" GROUP BY k.ADI, k.SOYADI, k.DOSYA_NO, p.PROTOKOL_NO, b.BOLUM_ADI, d.ADI_SOYADI, "
    u"kr.KURUM_ADI,",
    u"          CASE a.FATURA_TIPI WHEN 0 THEN 'AnaKurum' WHEN 1 THEN 'Fark' WHEN 2 THEN 'TSS'",
    u"                             WHEN 3 THEN 'ExtraFark' END,",
    u"          NULLIF(v.VEZNE_ADI, ''), NULLIF(a.LOGIN, '')",
};

// Visits of one time and one patient have no order of their own in Oracle; the protocol number
// settles it here.
const std::vector<UString> kAfetSQLite = {
    u"SELECT strftime('%d.%m.%Y', P.GTARIH) AS TARIH, P.DOSYA_NO,",
    u"       coalesce(K.ADI, '') || ' ' || coalesce(K.SOYADI, '') AS ADI_SOYADI,",
    u"       P.PROTOKOL_NO, P.BOLUM, B.BOLUM_ADI, P.DR_KODU, D.ADI_SOYADI AS DOKTOR,",
    u"       CASE P.MEDULA_PROVIZYON_TIPI WHEN 'D' THEN 'DOĞAL AFET' END AS PROVIZYON,",
    u"       CASE P.MEDULA_TAKIP_TURU WHEN 'A' THEN 'AYAKTAN' WHEN 'Y' THEN 'YATAN' END AS TEDAVI",
    u"  FROM PROTOKOL P",
    u"  JOIN BOLUM B ON P.BOLUM = B.BOLUM",
    u"  JOIN KIMLIK K ON K.DOSYA_NO = P.DOSYA_NO",
    u"  JOIN DRADI D ON P.DR_KODU = D.DR_KODU",
    u" WHERE P.GTARIH BETWEEN datetime(:tar1) AND datetime(:tar2)",
    u"   AND P.MEDULA_PROVIZYON_TIPI = 'D'",
    u" ORDER BY P.GTARIH, P.DOSYA_NO NULLS LAST, P.PROTOKOL_NO",
};

// The directory is read in Turkish alphabetical order, as the clerk finds names on paper and as
// a click on the list's header sorts them (Ç after C, İ after I, Ö after O, Ş after S, Ü after
// U, where a byte order puts them all after Z). Through the SQLite ODBC driver, which cannot
// register the collation, the clause is left out and the byte order stands (Session.h).
const std::vector<UString> kRehberSQLite = {
    u"SELECT AD, GOREV, KAT, DAHILI, CEP, MAIL,",
    u"       CASE TIPI WHEN 'S' THEN 'Sekreter' WHEN 'D' THEN 'Doktor' WHEN 'Y' THEN 'Yönetim'",
    u"                 WHEN 'H' THEN 'Hemşire' END AS Tur",
    u"  FROM REHBER",
    u" ORDER BY NULLIF(AD, '') COLLATE TURKCE ASC NULLS LAST",
};

TFieldDef Text(const char16_t* AName, int ASize) {
  TFieldDef f;
  f.Name = AName;
  f.DataType = TFieldType::ftWideString;
  f.Size = ASize;
  return f;
}

TFieldDef Number(const char16_t* AName, bool ARequired = false) {
  TFieldDef f;
  f.Name = AName;
  f.DataType = TFieldType::ftFloat;
  f.Required = ARequired;
  return f;
}

// Amounts show two decimals, without grouping: 66,70 beside 2162,32.
TFieldDef Amount(const char16_t* AName) {
  TFieldDef f = Number(AName);
  f.DisplayFormat = u"0.00";
  return f;
}

std::vector<TFieldDef> VisitFields() {
  return {Text(u"ADI", 50),       Text(u"SOYADI", 50),    Number(u"DOSYA_NO"),
          Number(u"PROTOKOL_NO"), Text(u"BOLUM_ADI", 30), Text(u"ADI_SOYADI", 45),
          Text(u"KURUM_ADI", 130)};
}

std::vector<TFieldDef> Concat(std::vector<TFieldDef> AFirst, std::vector<TFieldDef> ASecond) {
  AFirst.insert(AFirst.end(), ASecond.begin(), ASecond.end());
  return AFirst;
}

std::vector<TReportDefinition> MakeDefinitions() {
  const TDateTime feb1 = EncodeDate(2023, 2, 1), mar1 = EncodeDate(2023, 3, 1),
                  jan1 = EncodeDate(2023, 1, 1);
  std::vector<TReportDefinition> d(4);
  d[0] = {TReportList::rlGss,
          u"qr_gss",
          u"ds_gss",
          kGssOracle,
          kGssSQLite,
          Concat(VisitFields(), {Text(u"GSS_TAKIP_NO", 20), Text(u"GSS_BASVURU_NO", 20),
                                 Text(u"KULLANICI_ACAN", 32), Text(u"KULLANICI_DEGISTIREN", 32)}),
          {{u"tar1", feb1}, {u"tar2", mar1}}};
  d[1] = {TReportList::rlFatura,
          u"qr_fatura",
          u"ds_fatura",
          kFaturaOracle,
          kFaturaSQLite,
          Concat(VisitFields(), {Text(u"FATURATIPI", 9), Amount(u"CIRO"), Text(u"ODETMEALAN", 25),
                                 Text(u"EKLEYEN", 32)}),
          {{u"tar1", jan1}, {u"tar2", mar1}}};
  d[2] = {TReportList::rlAfet,
          u"qr_afet",
          u"ds_afet",
          kAfetOracle,
          kAfetSQLite,
          {Text(u"TARIH", 10), Number(u"DOSYA_NO", true), Text(u"ADI_SOYADI", 101),
           Number(u"PROTOKOL_NO", true), Number(u"BOLUM"), Text(u"BOLUM_ADI", 30),
           Number(u"DR_KODU"), Text(u"DOKTOR", 45), Text(u"PROVIZYON", 10), Text(u"TEDAVI", 7)},
          {{u"tar1", feb1}, {u"tar2", mar1}}};
  d[3] = {TReportList::rlRehber,
          u"qr_rehber",
          u"ds_rehber",
          kRehberOracle,
          kRehberSQLite,
          {Text(u"AD", 100), Text(u"GOREV", 100), Text(u"KAT", 100), Text(u"DAHILI", 100),
           Text(u"CEP", 100), Text(u"MAIL", 100), Text(u"TUR", 8)},
          {}};
  return d;
}

}  // namespace

const TReportDefinition& ReportDefinition(TReportList AList) {
  static const std::vector<TReportDefinition> definitions = MakeDefinitions();
  return definitions[size_t(AList)];
}

}  // namespace halvenk
