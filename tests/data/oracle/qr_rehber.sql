select ad,gorev,kat,dahili,cep,mail,decode(tipi,'S','Sekreter','D','Doktor','Y','Yönetim','H','Hemşire')Tur from hastane.rehber 

order by ad asc
