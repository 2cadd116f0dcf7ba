// A small HASTANE database whose report rows are worked out by hand in ReportRowsTest.cpp:
// three institutions (two GSS), two departments, two doctors, three patients (one without a
// first name) and a fourth file number without an identity row, thirteen visits around the
// range 01.02.2023-10.02.2023, charges invoiced and not, and a staff directory.
#pragma once

#include <string>

#include "data/HastaneSchema.h"
#include "db/TestDatabase.h"

namespace halvenk::test {

// Builds the database file at path: first every table and index from the schema's SQLite lists,
// then all rows in one Exec call.
inline void WriteHastaneFixture(const std::string& path) {
  TTestDatabase db(path);
  // Tables are created before indexes because each index needs its table.
  for (std::string_view table : HastaneSQLiteTables()) db.Exec(std::string(table));
  for (std::string_view index : HastaneSQLiteIndexes()) db.Exec(std::string(index));
  // The visits test range edges to the second. 9008 at 31.01 23:59:59 and 9004 at 11.02 00:00:00
  // fall just outside 01.02–10.02, while 9003 at 10.02 23:59:59 is inside. Broken links are
  // deliberate: file 5004 has no KIMLIK row, doctor 999 and institution 9 have no row, and desk 3
  // is named in VEZNEADI but has no VEZNEKASA row. Charge 11 on visit 9006 carries file 5001 while
  // the visit's file is 5003. Charges 12 and 13 pair an empty login with a NULL one and desk 2
  // with desk 4, whose name is ''.
  db.Exec({
      "INSERT INTO KURUM VALUES (1, 'SGK', 'T'), (2, 'Özel Sigorta', 'F'), (3, 'Yeşil Kart', 'T')",
      "INSERT INTO BOLUM VALUES (10, 'Dahiliye'), (20, 'Çocuk Sağlığı')",
      "INSERT INTO DRADI VALUES (100, 'Dr. Ayşe Kaya'), (200, 'Dr. Mehmet Öz')",
      "INSERT INTO KIMLIK VALUES (5001, 'Ali', 'Yılmaz'), (5002, NULL, 'Demir'), "
      "(5003, 'Zeynep', 'Çelik')",
      // PROTOKOL_NO, DOSYA_NO, GTARIH, BOLUM, DR_KODU, KURUM_NO, HASTA_A_Y, GSS_TAKIP_NO,
      // GSS_BASVURU_NO, KULLANICI_ACAN, KULLANICI_DEGISTIREN, MEDULA_PROVIZYON_TIPI,
      // MEDULA_TAKIP_TURU
      "INSERT INTO PROTOKOL VALUES "
      "(9001, 5001, '2023-02-01 00:00:00', 10, 100, 1, 1, NULL, 'B-11', 'ayse', NULL, 'N', 'A'),"
      "(9002, 5004, '2023-02-05 10:00:00', 20, 200, 3, 1, NULL, NULL, 'veli', 'ayse', 'D', 'Y'),"
      "(9003, 5002, '2023-02-10 23:59:59', 10, 100, 1, 1, NULL, NULL, 'ayse', NULL, 'D', 'A'),"
      "(9004, 5003, '2023-02-11 00:00:00', 20, 200, 1, 1, NULL, NULL, 'ayse', NULL, 'D', 'A'),"
      "(9005, 5001, '2023-02-03 09:00:00', 10, 100, 1, 1, 'T123', NULL, 'ayse', NULL, 'N', 'A'),"
      "(9006, 5003, '2023-02-04 09:00:00', 10, 100, 2, 1, NULL, NULL, 'ayse', NULL, 'N', 'A'),"
      "(9007, 5003, '2023-02-06 09:00:00', 10, 100, 1, 2, NULL, NULL, 'ayse', NULL, 'N', 'Y'),"
      "(9008, 5001, '2023-01-31 23:59:59', 10, 100, 1, 1, NULL, NULL, 'ayse', NULL, 'D', 'A'),"
      "(9009, 5003, '2023-02-07 08:00:00', NULL, 999, 1, 1, '', NULL, 'ayse', NULL, 'N', 'A'),"
      "(9010, 5003, '2023-02-08 12:00:00', 20, 200, 2, 1, 'X1', NULL, 'veli', NULL, 'D', 'G'),"
      "(9011, 5001, '2023-02-08 12:00:00', 10, 100, 1, 2, 'X2', NULL, 'veli', NULL, 'D', 'Y'),"
      "(9012, 5001, '2023-02-09 15:30:00', 10, 999, 2, 1, NULL, NULL, 'ayse', NULL, 'D', 'A'),"
      "(9013, 5003, '2023-02-02 10:00:00', 20, 200, 9, 1, NULL, NULL, 'ayse', NULL, 'N', 'A')",
      "INSERT INTO ISLEMTIPI VALUES (1, 'Muayene'), (2, 'Hemogram')",
      "INSERT INTO MALZEME VALUES (1, 'Enjektör')",
      "INSERT INTO VEZNEKASA VALUES (1, 'Kasa 1'), (2, 'Kasa 2'), (4, 'Kasa 4')",
      "INSERT INTO VEZNEADI VALUES (1, 'Merkez Vezne'), (3, 'Acil Vezne'), (4, '')",
      // ISLEM_NO, PROTOKOL_NO, DOSYA_NO, KODU, MALZEME_KODU, UCRETI, FATURA_NO, FATURA_TIPI,
      // KASA_NO, LOGIN
      "INSERT INTO ISLEMYAP VALUES "
      "(1, 9001, 5001, 1, NULL, 100.10, NULL, 0, 1, 'ali'),"
      "(2, 9001, 5001, 2, NULL, 50.20, NULL, 0, 1, 'ali'),"
      "(3, 9001, 5001, NULL, 1, 7.50, 777, 1, 1, 'ali'),"
      "(4, 9001, 5001, 1, NULL, 20, NULL, 1, 2, 'veli'),"
      "(5, 9003, 5002, 1, NULL, 30, NULL, 2, 3, 'ayse'),"
      "(6, 9003, 5002, 2, NULL, 40, NULL, 3, NULL, 'ayse'),"
      "(7, 9003, 5002, 2, NULL, 5, NULL, 7, 1, 'ayse'),"
      "(8, 9003, 5002, 2, NULL, 6, NULL, NULL, 1, 'ayse'),"
      "(9, 9005, 5001, 1, NULL, 99, 555, 0, 1, 'ali'),"
      "(10, 9004, 5003, 1, NULL, 10, NULL, 0, 1, 'ali'),"
      "(11, 9006, 5001, 1, NULL, 12, NULL, 0, 1, 'ali'),"
      "(12, 9007, 5003, 1, NULL, 4, NULL, 1, 2, ''),"
      "(13, 9007, 5003, 2, NULL, 6, NULL, 1, 4, NULL)",
      "INSERT INTO REHBER VALUES "
      "('Zehra Ak', 'Sekreter', '1. Kat', '1201', '0532 000 00 01', 'zehra.ak@hastane.test', 'S'),"
      "('Ahmet Baş', 'Başhekim', 'Zemin Kat', '1000', NULL, 'ahmet.bas@hastane.test', 'Y'),"
      "('Çiğdem Er', 'Sorumlu Hemşire', '2. Kat', '2201', '0533 000 00 02', NULL, 'H'),"
      "(NULL, 'Santral', 'Zemin Kat', '9', NULL, NULL, NULL),"
      "('Burak Can', 'Uzman Doktor', '3. Kat', '3100', NULL, NULL, 'D'),"
      "('İlker Tan', 'Sekreter', '1. Kat', '1202', NULL, NULL, 'S'),"
      "('Deniz Ay', 'Teknisyen', 'Bodrum Kat', '0100', NULL, NULL, 'T')",
  });
}

}  // namespace halvenk::test
