/* Formatted on 11/02/2023 23:10:46 (QP5 v5.388) */
  SELECT k.ADI,
         k.SOYADI,
         k.DOSYA_NO,
         p.PROTOKOL_NO,
         b.BOLUM_ADI,
         d.ADI_SOYADI,
         kr.KURUM_ADI,
         decode (a.FATURA_TIPI,0,'AnaKurum',1,'Fark',2,'TSS',3,'ExtraFark')  FaturaTipi,
    
        sum( a.ucreti) Ciro,
        v.VEZNE_ADI OdetmeAlan,a.LOGIN Ekleyen
      
         
         
    FROM HASTANE.KURUM   kr,
         hastane.protokol p,
         hastane.kimlik  k,
         hastane.islemyap a,
         hastane.dradi   d,
          hastane.islemtipi   i,
          hastane.malzeme   m,hastane.veznekasa vk,hastane.vezneadi v,
         hastane.bolum   b
      
        
   WHERE     p.GTARIH BETWEEN :tar1 AND :tar2
         AND p.PROTOKOL_NO = a.protokol_no(+)
         AND p.DOSYA_NO = k.DOSYA_NO(+)
         AND p.DOSYA_NO = a.DOSYA_NO(+)
         AND p.DR_KODU = d.DR_KODU(+)
         AND p.BOLUM = b.BOLUM(+)
         AND p.KURUM_NO = kr.KURUM_NO(+)
         and a.KODU = i.KODU(+) and a.MALZEME_KODU = m.MALZEME_NO(+) and a.KASA_NO = vk.KASA_NO(+) and vk.KASA_NO = v.VEZNE_KODU(+)
         AND a.FATURA_NO IS NULL
GROUP BY  k.ADI,
         k.SOYADI,
         k.DOSYA_NO,
         p.PROTOKOL_NO,
         b.BOLUM_ADI,
         d.ADI_SOYADI,
         kr.KURUM_ADI,
         decode (a.FATURA_TIPI,0,'AnaKurum',1,'Fark',2,'TSS',3,'ExtraFark') ,     v.VEZNE_ADI ,a.LOGIN 
      
