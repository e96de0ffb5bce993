<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="it_IT">
<context>
    <name>ArchiveSaveQuestion</name>
    <message>
        <source>&amp;Ricarica</source>
        <translation>&amp;Reload</translation>
    </message>
    <message>
        <source>&amp;Sovrascrivi</source>
        <translation>&amp;Overwrite</translation>
    </message>
    <message>
        <source>&amp;Salva</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>varenzo::ArchiveViewer</name>
    <message>
        <source>&amp;Uscita</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Archivio sezioni ovoidali</source>
        <translation>Ovoid section archive</translation>
    </message>
    <message>
        <source>Archivio sezioni circolari</source>
        <translation>Circular pipe archive</translation>
    </message>
</context>
<context>
    <name>varenzo::CoefficientViewer</name>
    <message>
        <source>valore</source>
        <translation>value</translation>
    </message>
    <message>
        <source>&amp;USCITA</source>
        <translation>E&amp;XIT</translation>
    </message>
    <message>
        <source>Tabelle dei coefficienti di scabrezza</source>
        <translation>Roughness coefficient tables</translation>
    </message>
    <message>
        <source>Tabella: %1 - %2</source>
        <translation>Table: %1 - %2</translation>
    </message>
</context>
<context>
    <name>varenzo::GraphWindow</name>
    <message>
        <source>Il file %1 esiste già. Sostituirlo?</source>
        <translation>The file %1 exists already. Replace it?</translation>
    </message>
    <message>
        <source>&amp;Sì</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>continua</source>
        <translation>continue</translation>
    </message>
    <message>
        <source>STAMPA</source>
        <translation>PRINT</translation>
    </message>
    <message>
        <source>dxf</source>
        <translation>dxf</translation>
    </message>
    <message>
        <source>salva come dxf</source>
        <translation>save as dxf</translation>
    </message>
    <message>
        <source>&amp;J X 10000:</source>
        <translation>&amp;J X 10000:</translation>
    </message>
</context>
<context>
    <name>varenzo::MailWindow</name>
    <message>
        <source>invio email</source>
        <translation>send email</translation>
    </message>
    <message>
        <source>Destinatario</source>
        <translation>Recipient</translation>
    </message>
    <message>
        <source>Allegato</source>
        <translation>Attachment</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>TESTO DEL Messaggio</source>
        <translation>Message text</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Invia</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>USCITA</source>
        <translation>EXIT</translation>
    </message>
    <message>
        <source>Invio in corso...</source>
        <translation>Sending...</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>varenzo::MainWindow</name>
    <message>
        <source>VARENZO A PELO LIBERO</source>
        <translation>VARENZO FREE-SURFACE FLOW</translation>
    </message>
    <message>
        <source>formula di calcolo</source>
        <translation>resistance formula</translation>
    </message>
    <message>
        <source>Dettagli &amp;idraulici</source>
        <translation>Hydraulic de&amp;tails</translation>
    </message>
    <message>
        <source>&amp;Calcolo</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>immissione dati varenzo rett</source>
        <translation>Rectangular section data entry</translation>
    </message>
    <message>
        <source>immissione dati varenzo trapezoidali</source>
        <translation>Trapezoidal section data entry</translation>
    </message>
    <message>
        <source>Archivio &amp;tubazioni circolari</source>
        <translation>Circ&amp;ular pipe archive</translation>
    </message>
    <message>
        <source>Archivio Sezioni &amp;ovoidali</source>
        <translation>Ovo&amp;id section archive</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Azzera dati</source>
        <translation>Reset d&amp;ata</translation>
    </message>
    <message>
        <source>&amp;Stampa</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Sc&amp;rivi autore</source>
        <translation>&amp;Write to the author</translation>
    </message>
    <message>
        <source>Di&amp;mensionamento</source>
        <translation>&amp;Sizing</translation>
    </message>
    <message>
        <source>&amp;Demo</source>
        <translation>&amp;Demo</translation>
    </message>
    <message>
        <source>&amp;Uscita</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Tubazione:</source>
        <translation>Pipe:</translation>
    </message>
    <message>
        <source>Sezioni ri&amp;levate</source>
        <translation>Surve&amp;yed sections</translation>
    </message>
    <message>
        <source>n dei punti</source>
        <translation>n of the points</translation>
    </message>
    <message>
        <source> &amp;portata in mc/s:</source>
        <translation> &amp;flow in m³/s:</translation>
    </message>
    <message>
        <source> pendenza &amp;X 10000:</source>
        <translation> s&amp;lope X 10000:</translation>
    </message>
    <message>
        <source> alt&amp;ezza[cm]:</source>
        <translation> d&amp;epth[cm]:</translation>
    </message>
    <message>
        <source>Scelta tubazio&amp;ne</source>
        <translation>Ch&amp;oose section</translation>
    </message>
    <message>
        <source>Se&amp;zioni speciali</source>
        <translation>Special sectio&amp;ns</translation>
    </message>
    <message>
        <source>Gra&amp;fico</source>
        <translation>&amp;Graph</translation>
    </message>
    <message>
        <source>b</source>
        <comment>keyboard letter of the coefficient&apos;s label</comment>
        <translation>r</translation>
    </message>
    <message>
        <source>unità della portata</source>
        <translation>flow unit</translation>
    </message>
    <message>
        <source>unità della pendenza</source>
        <translation>slope unit</translation>
    </message>
    <message>
        <source>T ac&amp;qua:</source>
        <translation>water T (&amp;q):</translation>
    </message>
    <message>
        <source>temperatura dell&apos;acqua</source>
        <translation>water temperature</translation>
    </message>
    <message>
        <source> &amp;portata in %1:</source>
        <translation> &amp;flow in %1:</translation>
    </message>
    <message>
        <source> pendenza in %1 (&amp;X):</source>
        <translation> s&amp;lope in %1:</translation>
    </message>
    <message>
        <source>Profilo longitudinale</source>
        <translation>Long profile</translation>
    </message>
    <message>
        <source>Apri calcolo</source>
        <translation>Open calculation</translation>
    </message>
    <message>
        <source>Apri un calcolo salvato (Ctrl+O); la freccia elenca gli ultimi calcoli</source>
        <translation>Open a saved calculation (Ctrl+O); the arrow lists the latest calculations</translation>
    </message>
    <message>
        <source>Salva calcolo</source>
        <translation>Save calculation</translation>
    </message>
    <message>
        <source>Salva il calcolo in un foglio di calcolo (Ctrl+S)</source>
        <translation>Save the calculation in a calculation sheet (Ctrl+S)</translation>
    </message>
    <message>
        <source>Relazione</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Relazione di calcolo su carta o in PDF</source>
        <translation>Calculation report on paper or as PDF</translation>
    </message>
    <message>
        <source>Calcoli (*.varenzo)</source>
        <translation>Calculations (*.varenzo)</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Relazione in PDF</source>
        <translation>Report as PDF</translation>
    </message>
    <message>
        <source>(nessun calcolo recente)</source>
        <translation>(no recent calculation)</translation>
    </message>
    <message>
        <source>Salva con &amp;titolo e note...</source>
        <translation>Save with &amp;title and notes...</translation>
    </message>
    <message>
        <source>Salva con &amp;nome...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <source>&amp;Stampa la relazione...</source>
        <translation>&amp;Print the report...</translation>
    </message>
    <message>
        <source>Relazione in &amp;PDF...</source>
        <translation>Report as &amp;PDF...</translation>
    </message>
    <message>
        <source>Formula %1: il valore preso è della sua tabella</source>
        <translation>Formula %1: the value taken is from its table</translation>
    </message>
    <message>
        <source>Formula %1: %2</source>
        <translation>Formula %1: %2</translation>
    </message>
    <message>
        <source>Formula %1: %2 dai punti della sezione, come prima</source>
        <translation>Formula %1: %2 from the section's points, as before</translation>
    </message>
    <message>
        <source>Formula %1: %2 = %3, come prima</source>
        <translation>Formula %1: %2 = %3, as before</translation>
    </message>
    <message>
        <source>Formula %1: %2 dai punti della sezione</source>
        <translation>Formula %1: %2 from the section's points</translation>
    </message>
    <message>
        <source>Formula %1: %2 = %3, il valore usuale di un collettore in calcestruzzo</source>
        <translation>Formula %1: %2 = %3, the usual value of a concrete sewer</translation>
    </message>
    <message>
        <source>Sezione ovoidale:</source>
        <translation>Ovoid section:</translation>
    </message>
    <message>
        <source>Canale rettangolare:</source>
        <translation>Rectangular channel:</translation>
    </message>
    <message>
        <source>Canale trapezio:</source>
        <translation>Trapezoidal channel:</translation>
    </message>
    <message>
        <source>Sezione speciale:</source>
        <translation>Special section:</translation>
    </message>
    <message>
        <source>Sezione rilevata:</source>
        <translation>Surveyed section:</translation>
    </message>
    <message>
        <source>Sezione rilevata: il coefficiente è vuoto, valgono le n dei suoi punti</source>
        <translation>Surveyed section: the coefficient is empty, the n of its points count</translation>
    </message>
    <message>
        <source>Esempi dimostrativi</source>
        <translation>Worked examples</translation>
    </message>
</context>
<context>
    <name>varenzo::ManualWindow</name>
    <message>
        <source>Manuale di Varenzo</source>
        <translation>Varenzo manual</translation>
    </message>
    <message>
        <source>&amp;Indice</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>I&amp;ndietro</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>&amp;Chiudi</source>
        <translation>C&amp;lose</translation>
    </message>
</context>
<context>
    <name>varenzo::ProfileWindow</name>
    <message>
        <source>Profilo</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>nome</source>
        <translation>name</translation>
    </message>
    <message>
        <source>sezione</source>
        <translation>section</translation>
    </message>
    <message>
        <source>lunghezza [m]</source>
        <translation>length [m]</translation>
    </message>
    <message>
        <source>fondo monte [m]</source>
        <translation>invert upstream [m]</translation>
    </message>
    <message>
        <source>fondo valle [m]</source>
        <translation>invert downstream [m]</translation>
    </message>
    <message>
        <source>formula</source>
        <translation>formula</translation>
    </message>
    <message>
        <source>coefficiente</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>portata [mc/s]</source>
        <translation>flow [m3/s]</translation>
    </message>
    <message>
        <source>terreno monte [m]</source>
        <translation>ground upstream [m]</translation>
    </message>
    <message>
        <source>terreno valle [m]</source>
        <translation>ground downstream [m]</translation>
    </message>
    <message>
        <source>perdita k</source>
        <translation>loss k</translation>
    </message>
    <message>
        <source>&amp;Nuovo tratto</source>
        <translation>&amp;New reach</translation>
    </message>
    <message>
        <source>&amp;Elimina tratti</source>
        <translation>&amp;Remove reaches</translation>
    </message>
    <message>
        <source>&amp;Apri CSV...</source>
        <translation>&amp;Open CSV...</translation>
    </message>
    <message>
        <source>Sal&amp;va CSV...</source>
        <translation>Sa&amp;ve CSV...</translation>
    </message>
    <message>
        <source>Tratti, da monte a valle</source>
        <translation>Reaches, from upstream to downstream</translation>
    </message>
    <message>
        <source>critica se in forte pendenza, altrimenti uniforme</source>
        <translation>critical if steep, otherwise normal</translation>
    </message>
    <message>
        <source>altezza di moto uniforme</source>
        <translation>normal depth</translation>
    </message>
    <message>
        <source>altezza critica</source>
        <translation>critical depth</translation>
    </message>
    <message>
        <source>livello idrico [m]</source>
        <translation>water level [m]</translation>
    </message>
    <message>
        <source>automatico</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>vuoto: 10 m, al più 1/20 del tratto</source>
        <translation>empty: 10 m, at most 1/20 of the reach</translation>
    </message>
    <message>
        <source>&amp;Calcola</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>controllo a va&amp;lle:</source>
        <translation>do&amp;wnstream control:</translation>
    </message>
    <message>
        <source>controllo a &amp;monte:</source>
        <translation>&amp;upstream control:</translation>
    </message>
    <message>
        <source>&amp;passo [m]:</source>
        <translation>&amp;step [m]:</translation>
    </message>
    <message>
        <source>&amp;Stampa</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;DXF...</source>
        <translation>D&amp;XF...</translation>
    </message>
    <message>
        <source>&amp;Immagine...</source>
        <translation>P&amp;icture...</translation>
    </message>
    <message>
        <source>C&amp;hiudi</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Apri la linea dei tratti</source>
        <translation>Open the line of reaches</translation>
    </message>
    <message>
        <source>linee di tratti (*.csv)</source>
        <translation>lines of reaches (*.csv)</translation>
    </message>
    <message>
        <source>tutti i file (*)</source>
        <translation>all files (*)</translation>
    </message>
    <message>
        <source>Salva la linea dei tratti</source>
        <translation>Save the line of reaches</translation>
    </message>
    <message>
        <source>Salva il profilo come DXF</source>
        <translation>Save the profile as DXF</translation>
    </message>
    <message>
        <source>disegni DXF (*.dxf)</source>
        <translation>DXF drawings (*.dxf)</translation>
    </message>
    <message>
        <source>Salva il profilo come immagine</source>
        <translation>Save the profile as a picture</translation>
    </message>
    <message>
        <source>immagini PNG (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>pagine PDF (*.pdf)</source>
        <translation>PDF pages (*.pdf)</translation>
    </message>
    <message>
        <source>livello di valle non numerico!</source>
        <translation>downstream level is not a number!</translation>
    </message>
    <message>
        <source>livello di monte non numerico!</source>
        <translation>upstream level is not a number!</translation>
    </message>
</context>
<context>
    <name>varenzo::SaveQuestion</name>
    <message>
        <source>Salvare le modifiche?</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <source>&amp;Sì</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>varenzo::SectionChooser</name>
    <message>
        <source>Scelta canale</source>
        <translation>Choose section</translation>
    </message>
    <message>
        <source>Scegli il tipo</source>
        <translation>Choose the type</translation>
    </message>
    <message>
        <source>Ovoidali</source>
        <translation>Ovoid</translation>
    </message>
    <message>
        <source>Rettangolari</source>
        <translation>Rectangular</translation>
    </message>
    <message>
        <source>Trapezoidali</source>
        <translation>Trapezoidal</translation>
    </message>
    <message>
        <source>Circolari</source>
        <translation>Circular</translation>
    </message>
    <message>
        <source>Speciali</source>
        <translation>Special</translation>
    </message>
    <message>
        <source>n formula di Manning</source>
        <translation>Manning&apos;s formula n</translation>
    </message>
    <message>
        <source>gamma formula di Bazin</source>
        <translation>Bazin&apos;s formula gamma</translation>
    </message>
    <message>
        <source>&amp;Uscita</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Sezioni rilevate</source>
        <translation>Surveyed sections</translation>
    </message>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>varenzo::SectionEditor</name>
    <message>
        <source>&amp;Uscita</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Immissione dati sezione trapezia</source>
        <translation>Trapezoidal section data entry</translation>
    </message>
    <message>
        <source>Immissione dati sezione rettangolare</source>
        <translation>Rectangular section data entry</translation>
    </message>
</context>
<context>
    <name>varenzo::SheetTextsDialog</name>
    <message>
        <source>Salva calcolo</source>
        <translation>Save calculation</translation>
    </message>
    <message>
        <source>&amp;Titolo:</source>
        <translation>&amp;Title:</translation>
    </message>
    <message>
        <source>&amp;Note:</source>
        <translation>&amp;Notes:</translation>
    </message>
</context>
<context>
    <name>varenzo::SizingWindow</name>
    <message>
        <source>Dimensionamento</source>
        <translation>Sizing</translation>
    </message>
    <message>
        <source>Scelta del diametro</source>
        <translation>Choice of the diameter</translation>
    </message>
    <message>
        <source>portata Q [mc/s]:</source>
        <translation>flow Q [m³/s]:</translation>
    </message>
    <message>
        <source>pendenza J X 10000:</source>
        <translation>slope J X 10000:</translation>
    </message>
    <message>
        <source>riempimento max h/D:</source>
        <translation>max fill h/D:</translation>
    </message>
    <message>
        <source>velocità min [m/s]:</source>
        <translation>min velocity [m/s]:</translation>
    </message>
    <message>
        <source>velocità max [m/s]:</source>
        <translation>max velocity [m/s]:</translation>
    </message>
    <message>
        <source>serie:</source>
        <translation>series:</translation>
    </message>
    <message>
        <source>formula:</source>
        <translation>formula:</translation>
    </message>
    <message>
        <source>&amp;Calcola</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>codice</source>
        <translation>code</translation>
    </message>
    <message>
        <source>tubazione</source>
        <translation>pipe</translation>
    </message>
    <message>
        <source>D int [mm]</source>
        <translation>D int [mm]</translation>
    </message>
    <message>
        <source>h/D</source>
        <translation>h/D</translation>
    </message>
    <message>
        <source>V [m/s]</source>
        <translation>V [m/s]</translation>
    </message>
    <message>
        <source>tau [Pa]</source>
        <translation>tau [Pa]</translation>
    </message>
    <message>
        <source>&amp;Scegli</source>
        <translation>&amp;Select</translation>
    </message>
    <message>
        <source>Taratura del coefficiente sulla sezione scelta</source>
        <translation>Calibration of the coefficient on the chosen section</translation>
    </message>
    <message>
        <source>Tubazione:</source>
        <translation>Section:</translation>
    </message>
    <message>
        <source>altezza misurata [cm]:</source>
        <translation>measured depth [cm]:</translation>
    </message>
    <message>
        <source>&amp;Tara coefficiente</source>
        <translation>Ca&amp;librate coefficient</translation>
    </message>
    <message>
        <source>coefficiente trovato:</source>
        <translation>coefficient found:</translation>
    </message>
    <message>
        <source>C&amp;hiudi</source>
        <translation>Cl&amp;ose</translation>
    </message>
    <message>
        <source>tutte le serie</source>
        <translation>all series</translation>
    </message>
    <message>
        <source>h [cm]</source>
        <translation>h [cm]</translation>
    </message>
    <message>
        <source>portata Q [%1]:</source>
        <translation>flow Q [%1]:</translation>
    </message>
    <message>
        <source>pendenza J [%1]:</source>
        <translation>slope J [%1]:</translation>
    </message>
</context>
<context>
    <name>varenzo::SurveyedEditor</name>
    <message>
        <source>Descrizione</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>&amp;Aggiungi punto</source>
        <translation>&amp;Add point</translation>
    </message>
    <message>
        <source>&amp;Togli punto</source>
        <translation>&amp;Remove point</translation>
    </message>
    <message>
        <source>&amp;Uscita</source>
        <translation>E&amp;xit</translation>
    </message>
</context>
<context>
    <name>varenzo::SurveyedSectionView</name>
    <message>
        <source>altezza d&apos;acqua [cm]: </source>
        <translation>water depth [cm]: </translation>
    </message>
</context>
</TS>
