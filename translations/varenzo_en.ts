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
    <name>varenzo::SurveyedSectionView</name>
    <message>
        <source>altezza d&apos;acqua [cm]: </source>
        <translation>water depth [cm]: </translation>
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
        <translation>Section:</translation>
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
        <translation>water (&amp;q):</translation>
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
    <name>varenzo::CoefficientViewer</name>
    <message>
        <source>Form3</source>
        <translation>Roughness coefficients</translation>
    </message>
    <message>
        <source>valore</source>
        <translation>value</translation>
    </message>
    <message>
        <source>&amp;USCITA</source>
        <translation>E&amp;XIT</translation>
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
</TS>
