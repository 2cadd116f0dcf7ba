/* Formatted on 14/02/2023 18:03:54 (QP5 v5.388) */
  SELECT TO_CHAR (P.GTARIH, 'DD.MM.YYYY')                                TARIH,
         P.DOSYA_NO,
         K.ADI || ' ' || K.SOYADI ADI_SOYADI,
         P.PROTOKOL_NO,
         P.BOLUM,
         B.BOLUM_ADI,
         P.DR_KODU,
         D.ADI_SOYADI DOKTOR,
         DECODE (P.MEDULA_PROVIZYON_TIPI, 'D', 'DOĞAL AFET')            PROVIZYON,
         DECODE (P.MEDULA_TAKIP_TURU,  'A', 'AYAKTAN',  'Y', 'YATAN')    TEDAVI
    FROM hastane.PROTOKOL P,
         hastane.BOLUM   B,
         hastane.KIMLIK  K,
         hastane.DRADI   D
   WHERE     P.GTARIH between :tar1 and :tar2 
         AND P.MEDULA_PROVIZYON_TIPI = 'D'
         AND P.BOLUM = B.BOLUM
         AND K.DOSYA_NO = P.DOSYA_NO
         AND P.DR_KODU = D.DR_KODU
ORDER BY P.GTARIH, P.DOSYA_NO
