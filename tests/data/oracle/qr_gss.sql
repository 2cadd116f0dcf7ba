select k.ADI,k.SOYADI,k.DOSYA_NO,p.PROTOKOL_NO,b.BOLUM_ADI,d.ADI_SOYADI,kr.KURUM_ADI,p.GSS_TAKIP_NO,p.GSS_BASVURU_NO,p.KULLANICI_ACAN,
p.KULLANICI_DEGISTIREN 
from HASTANE.KURUM kr,hastane.protokol p,hastane.kimlik k,hastane.islemyap a,hastane.dradi d,hastane.bolum b
 where 
 p.GTARIH between :tar1 and :tar2  and
 p.PROTOKOL_NO=a.protokol_no(+) and 
 p.DOSYA_NO=k.DOSYA_NO(+) and 
 p.DOSYA_NO=a.DOSYA_NO(+) and 
 p.DR_KODU=d.DR_KODU(+) and 
 p.BOLUM=b.BOLUM(+) and
 p.KURUM_NO=kr.KURUM_NO and 
 kr.gssmi='T' and p.GSS_TAKIP_NO is null and p.hasta_a_y=1
 group by 
 k.ADI,k.SOYADI,k.DOSYA_NO,p.PROTOKOL_NO,b.BOLUM_ADI,d.ADI_SOYADI,kr.KURUM_ADI,p.GSS_TAKIP_NO,p.GSS_BASVURU_NO,p.KULLANICI_ACAN,p.KULLANICI_DEGISTIREN
