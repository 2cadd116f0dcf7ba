-- One visit on 15.02.2023 whose every text fills its declared size and whose numbers take
-- every digit their columns allow, added to a database of the demo schema: it shows in the
-- GSS, invoice and natural-disaster lists; the directory gets one staff row of the same kind.
-- A list showing it must still read every number, date and telephone number whole.
--
-- fill(n, pattern) is written out as substr(replace(hex(zeroblob(n)), '00', pattern), 1, n):
-- the pattern repeated n times, cut to n characters.
INSERT INTO KURUM VALUES (999999,
  substr(replace(hex(zeroblob(130)), '00', 'Türkiye Öğretmenler Şükrü Çağlayangil Sağlık Yardımlaşma Kurumu '), 1, 130), 'T');
INSERT INTO BOLUM VALUES (999999,
  substr(replace(hex(zeroblob(30)), '00', 'Göğüs Hastalıkları Polikliniği '), 1, 30));
INSERT INTO DRADI VALUES (999999,
  substr(replace(hex(zeroblob(45)), '00', 'Prof. Dr. Şükrüye Gülçiçek Öztürkoğlu '), 1, 45));
INSERT INTO KIMLIK VALUES (9999999999,
  substr(replace(hex(zeroblob(50)), '00', 'Muhammed Mustafa Şükrü '), 1, 50),
  substr(replace(hex(zeroblob(50)), '00', 'Çağlayangil Öztürkoğulları '), 1, 50));
INSERT INTO VEZNEKASA VALUES (999999, substr(replace(hex(zeroblob(40)), '00', 'Merkez Bina Giriş Katı Kasa '), 1, 40));
INSERT INTO VEZNEADI VALUES (999999, substr(replace(hex(zeroblob(25)), '00', 'Acil Servis Veznesi '), 1, 25));
INSERT INTO PROTOKOL VALUES (999999999999, 9999999999, '2023-02-15 12:00:00', 999999, 999999, 999999, 1, NULL,
  substr(replace(hex(zeroblob(20)), '00', 'GB2023-'), 1, 20),
  substr(replace(hex(zeroblob(32)), '00', 'mustafa.ozturkoglu.'), 1, 32),
  substr(replace(hex(zeroblob(32)), '00', 'gulcicek.caglayangil.'), 1, 32), 'D', 'A');
INSERT INTO ISLEMYAP VALUES ((SELECT coalesce(max(ISLEM_NO), 0) + 1 FROM ISLEMYAP), 999999999999, 9999999999,
  NULL, NULL, 999999999999.99, NULL, 3, 999999,
  substr(replace(hex(zeroblob(32)), '00', 'sukriye.gulcicek.'), 1, 32));
INSERT INTO REHBER VALUES (
  substr(replace(hex(zeroblob(100)), '00', 'Prof. Dr. Şükrüye Gülçiçek Öztürkoğlu '), 1, 100),
  substr(replace(hex(zeroblob(100)), '00', 'Göğüs Hastalıkları Anabilim Dalı Başkanı '), 1, 100),
  substr(replace(hex(zeroblob(100)), '00', 'Merkez Bina 4. Kat '), 1, 100),
  substr(replace(hex(zeroblob(100)), '00', '2201 '), 1, 100),
  substr(replace(hex(zeroblob(100)), '00', '0555 123 45 67 '), 1, 100),
  substr(replace(hex(zeroblob(100)), '00', 'sukriye.gulcicek.ozturkoglu@hastane.example.'), 1, 100), 'H');
