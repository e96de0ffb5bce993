#pragma once
// The program's fixed Italian texts, each written once, exactly as the user sees it (UTF-8).
#include <string_view>

namespace varenzo {

namespace texts {

// Calculation command and solvers
inline constexpr std::string_view NoSectionCode = "codice tubo non definito!";
inline constexpr std::string_view OneFieldMustBeEmpty =
    "uno dei primi 3 campi di input dei dati deve essere vuoto!";
inline constexpr std::string_view FirstAndSecondEmpty =
    "primo e secondo campo immissione dati vuoti!";
inline constexpr std::string_view FirstAndThirdEmpty = "primo e terzo campo immissione dati vuoti!";
inline constexpr std::string_view SecondAndThirdEmpty =
    "secondo e terzo campo immissione dati vuoti!";
inline constexpr std::string_view AllThreeEmpty =
    "primo,secondo,terzo campo immissione dati vuoti!";
inline constexpr std::string_view NoPipeSelected = " nessuna tubazione selezionata!";
inline constexpr std::string_view DepthAboveMaximum = "Altezza superiore al massimo!";
inline constexpr std::string_view MaximumFlowIs = "La sezione consente una portata max di:";
inline constexpr std::string_view FlowNotANumber = "portata non numerica!";
inline constexpr std::string_view SlopeNotANumber = "pendenza non numerica!";
inline constexpr std::string_view DepthNotANumber = "altezza non numerica!";
inline constexpr std::string_view CoefficientNotANumber = "coefficiente non numerico!";
inline constexpr std::string_view NegativeFlow = "portata negativa!";
inline constexpr std::string_view NegativeSlope = "pendenza negativa!";
inline constexpr std::string_view NegativeDepth = "altezza negativa!";
inline constexpr std::string_view CoefficientNotPositive = "coefficiente scabrezza non positivo!";
inline constexpr std::string_view CoefficientNegative = "coefficiente scabrezza negativo!";
inline constexpr std::string_view NoMaximumDepth = "altezza massima della sezione nulla!";
inline constexpr std::string_view SlopeAboveMaximum = "pendenza necessaria superiore al massimo!";
inline constexpr std::string_view SlopeBelowMinimum = "pendenza necessaria inferiore al minimo!";
inline constexpr std::string_view CoefficientOutOfRange =
    "coefficiente scabrezza fuori dai limiti!";
inline constexpr std::string_view SlopeOutOfRange = "pendenza fuori dai limiti!";
inline constexpr std::string_view FlowOutOfRange = "portata fuori dai limiti!";
inline constexpr std::string_view ResultOutOfRange = "risultato fuori dai limiti!";
inline constexpr std::string_view SideAngleOutOfRange = "angolo alfa fuori dai limiti!";
inline constexpr std::string_view SurveyPointCount = "una sezione rilevata ha da 3 a 200 punti!";
inline constexpr std::string_view SurveyPointNotANumber =
    "sezione rilevata: valore non numerico al punto ";
inline constexpr std::string_view SurveyStationBack =
    "sezione rilevata: la progressiva torna indietro al punto ";
inline constexpr std::string_view SurveyNOutOfRange =
    "sezione rilevata: scabrezza fuori dai limiti al punto ";

// Results report
inline constexpr std::string_view ReportUnits = "lunghezze in centimetri aree in cmq";
inline constexpr std::string_view ReportDepth = "Altezza:";
inline constexpr std::string_view ReportMaxDepth = " altezza massima=";
inline constexpr std::string_view ReportWetArea = "Area bagnata:";
inline constexpr std::string_view ReportWetPerimeter = " perimetro bagnato:";
inline constexpr std::string_view ReportMaxArea = "Area max:";
inline constexpr std::string_view ReportMaxPerimeter = " perimetro max:";
inline constexpr std::string_view ReportDepthRatio = "alt/alt max=";
inline constexpr std::string_view ReportAreaRatio = " Area/area max:";
inline constexpr std::string_view ReportPerimeterRatio = " perimetro/perimetro max:";
inline constexpr std::string_view ReportRadius = "Raggio idraulico:";
inline constexpr std::string_view ReportSlope = "pendenzax10000:";
inline constexpr std::string_view ReportFormula = "Formula di calcolo:";
inline constexpr std::string_view ReportManningCoefficient = "coefficiente enne=";
inline constexpr std::string_view ReportBazinCoefficient = "coefficiente gamma=";
inline constexpr std::string_view ReportVelocity = "Velocità[m/s]=";
inline constexpr std::string_view ReportFlow = "  portata[mc/sec]=";

// Hydraulic details, after the report
inline constexpr std::string_view DetailsHeading = "Dettagli idraulici";
inline constexpr std::string_view DetailsCheckBox = "Dettagli &idraulici";
inline constexpr std::string_view DetailsTopWidth = "Larghezza in superficie [cm]";
inline constexpr std::string_view DetailsWettedPerimeter = "Perimetro bagnato [cm]";
inline constexpr std::string_view DetailsHydraulicDepth = "Profondità idraulica [cm]";
inline constexpr std::string_view DetailsFroude = "Numero di Froude";
inline constexpr std::string_view DetailsCriticalDepth = "Altezza critica [cm]";
inline constexpr std::string_view DetailsRegime = "Regime";
inline constexpr std::string_view RegimeSubcritical = "corrente lenta";
inline constexpr std::string_view RegimeCritical = "corrente critica";
inline constexpr std::string_view RegimeSupercritical = "corrente veloce";
inline constexpr std::string_view DetailsFillRatio = "Grado di riempimento";
inline constexpr std::string_view DetailsFlowRatio = "Portata/portata piena";
inline constexpr std::string_view DetailsVelocityRatio = "Velocità/velocità piena";
inline constexpr std::string_view DetailsShear = "Tensione tangenziale [Pa]";
inline constexpr std::string_view DetailsSpecificEnergy = "Energia specifica [m]";
inline constexpr std::string_view DetailsReynolds = "Numero di Reynolds";
inline constexpr std::string_view DetailsFullFlow = "Portata a sezione piena [mc/s]";
inline constexpr std::string_view DetailsMaxFlow = "Portata massima [mc/s]";
inline constexpr std::string_view DetailsMaxFlowDepth = "Altezza della portata massima [cm]";
inline constexpr std::string_view DetailsUndefined = "non definito";

// Design tools: calibration and sizing
inline constexpr std::string_view CalibrationPvc =
    "la formula Pvc non ha coefficiente di scabrezza!";
inline constexpr std::string_view CalibrationNoCoefficient =
    "nessun coefficiente di scabrezza positivo dà questa portata!";
inline constexpr std::string_view SectionSpecInvalid =
    "sezione non valida (FAMIGLIA:CODICE, circle-mm:D, rect-cm:B/HMAX/ALFA, trap-cm:B/HMAX/ALFA): ";
inline constexpr std::string_view SectionSpecSizes = "dimensioni della sezione non positive: ";
inline constexpr std::string_view PointsFileHeader =
    ": la prima riga deve essere station_m,elevation_m,n";
inline constexpr std::string_view PointsFileLine = ", riga ";
inline constexpr std::string_view PointsFileNotThreeNumbers = ": tre numeri attesi";
inline constexpr std::string_view PointsFileNotRegular = ": non è un file";
inline constexpr std::string_view PointsFileTooLarge = ": file troppo grande per dei punti";
inline constexpr std::string_view BatchLine = "riga ";
inline constexpr std::string_view BatchMissingColumn = ": manca la colonna ";
inline constexpr std::string_view BatchOpenQuote = ": virgolette non chiuse";
inline constexpr std::string_view BatchFieldCount = ": numero di campi diverso dall'intestazione";
inline constexpr std::string_view BatchUnknownFormula = "formula sconosciuta: ";
inline constexpr std::string_view SizingNoPipes = "nessuna tubazione nella serie scelta!";
inline constexpr std::string_view SizingLargestPipe = "nessuna tubazione adatta: la più grande (";
inline constexpr std::string_view SizingCapacity = ") non porta la portata data!";
inline constexpr std::string_view SizingFill = ") supera il grado di riempimento massimo!";
inline constexpr std::string_view SizingSlow = ") ha velocità inferiore alla minima!";
inline constexpr std::string_view SizingFast = ") ha velocità superiore alla massima!";
inline constexpr std::string_view FormulaNameManning = "Manning";
inline constexpr std::string_view FormulaNameChezy = "Chezy";
inline constexpr std::string_view FormulaNamePvc = "Pvc";

// Formula group and coefficient label
inline constexpr std::string_view FormulaGroup = "formula di calcolo";
inline constexpr std::string_view FormulaItemManning = "manning";
inline constexpr std::string_view FormulaItemChezy = "chezy";
inline constexpr std::string_view FormulaItemPvc = "Pvc";
inline constexpr std::string_view CoefficientLabelManning = "coefficiente scabrezza n";
inline constexpr std::string_view CoefficientLabelChezy = "parametro scabrezza gamma";
inline constexpr std::string_view CoefficientLabelPvc = "scabrezza fissa k=0.25 mm";

// Section descriptions
inline constexpr std::string_view DescribeOvoid = "Ovoidale codice:";
inline constexpr std::string_view DescribeRectangular = "Rettangolare codice:";
inline constexpr std::string_view DescribeTrapezoidal = "Trapezoidale codice:";
inline constexpr std::string_view DescribePipe = "Circolare codice:";
inline constexpr std::string_view DescribeSpecial = "Speciale codice:";
inline constexpr std::string_view DescribeSurveyed = "Rilevata codice:";
inline constexpr std::string_view DescribePipeName = " Dest=";

// Archive files
inline constexpr std::string_view PipeFile = "tubazioni.txt";
inline constexpr std::string_view SeriesFile = "serietubi.txt";
inline constexpr std::string_view RectangularFile = "rettangolari.txt";
inline constexpr std::string_view TrapezoidalFile = "trapezia.txt";
inline constexpr std::string_view SpecialFile = "speciali.txt";
inline constexpr std::string_view SurveyedFile = "rilevate.txt";
// A surveyed section that makes no section: "…/rilevate.txt, riga 14: sezione rilevata: la
// progressiva torna indietro al punto 3, la voce resta vuota!"
inline constexpr std::string_view SurveyedFileLine = ", riga ";
inline constexpr std::string_view SurveyedPointLine = "riga di punto non leggibile (x;z;n)";
inline constexpr std::string_view MissingFilePrefix = "il file :";
inline constexpr std::string_view MissingChannelFilePrefix = "il file:";
inline constexpr std::string_view MissingFileSuffix = " non esiste!";
// A pipe whose diameter no section can have: "…/tubazioni.txt: dimensione impossibile
// (negativa o non finita) alla riga 6, la voce resta vuota!"
inline constexpr std::string_view ImpossibleSizeLine =
    ": dimensione impossibile (negativa o non finita) alla riga ";
inline constexpr std::string_view EntryLeftEmpty = ", la voce resta vuota!";

// Saving files; the system's reasons for the common failures
inline constexpr std::string_view FileRefusesWrite = "il file non consente la scrittura: ";
inline constexpr std::string_view FolderRefusesWrite =
    "la cartella non consente di creare il file: ";
inline constexpr std::string_view SystemNoSuchFile = "file o cartella inesistente";
inline constexpr std::string_view SystemPermissionDenied = "permesso negato";
inline constexpr std::string_view SystemReadOnly = "file system in sola lettura";
inline constexpr std::string_view SystemDiskFull = "disco pieno";
inline constexpr std::string_view SystemIsFolder = "è una cartella";

// Worked examples
inline constexpr std::string_view ExamplesFlowHeading = "------------> Assegno J e H trovo Q";
inline constexpr std::string_view ExamplesDepthHeading = "----------->trovo altezza  Assegno q e j";
inline constexpr std::string_view ExamplesSlopeHeading =
    "----------->trovo pendenza  Assegno q e h";
inline constexpr std::string_view ExampleTitle = "Esempio ";

// Main window
inline constexpr std::string_view MainTitle = "VARENZO A PELO LIBERO";
inline constexpr std::string_view FlowLabel = " portata in mc/s:";
inline constexpr std::string_view SlopeLabel = " pendenza X 10000:";
inline constexpr std::string_view DepthLabel = " altezza[cm]:";
inline constexpr std::string_view SectionIndicator = "Tubazione:";
inline constexpr std::string_view ButtonCalculate = "&Calcolo";
inline constexpr std::string_view ButtonChooseSection = "Scelta tubazione";
inline constexpr std::string_view ButtonEditRectangular = "immissione dati varenzo rett";
inline constexpr std::string_view ButtonEditTrapezoidal = "immissione dati varenzo trapezoidali";
inline constexpr std::string_view ButtonEditSpecial = "Sezioni s&peciali";
inline constexpr std::string_view ButtonPipeArchive = "Archivio &tubazioni circolari";
inline constexpr std::string_view ButtonOvoidArchive = "Archivio Sezioni &ovoidali";
inline constexpr std::string_view ButtonReset = "&Azzera dati";
inline constexpr std::string_view ButtonPrint = "&Stampa";
inline constexpr std::string_view ButtonMail = "Sc&rivi autore";
inline constexpr std::string_view ButtonGraph = "&Grafico";
inline constexpr std::string_view ButtonHelp = "&Help";
inline constexpr std::string_view ButtonDemo = "&Demo";
inline constexpr std::string_view ButtonExit = "&Uscita";
inline constexpr std::string_view ButtonSizing = "Di&mensionamento";
inline constexpr std::string_view ButtonEditSurveyed = "Sezioni ri&levate";
inline constexpr std::string_view SurveyedNPlaceholder = "n dei punti";
inline constexpr std::string_view HelpMessage = "ISTRUZIONI NEL FILE:MANUALE_VARENZO.DOC";
inline constexpr std::string_view PrintJobTitle = "Risultati";
inline constexpr std::string_view NoPrinter = "Nessuna stampante disponibile!";
inline constexpr std::string_view PrintFailed = "Errore durante la stampa!";

// Section chooser
inline constexpr std::string_view ChooserCaption = "Scelta canale";
inline constexpr std::string_view ChooserFamilyGroup = "Scegli il tipo";
inline constexpr std::string_view FamilyOvoid = "Ovoidali";
inline constexpr std::string_view FamilyRectangular = "Rettangolari";
inline constexpr std::string_view FamilyTrapezoidal = "Trapezoidali";
inline constexpr std::string_view FamilyPipe = "Circolari";
inline constexpr std::string_view FamilySpecial = "Speciali";
inline constexpr std::string_view FamilySurveyed = "Sezioni rilevate";
inline constexpr std::string_view ButtonManningTable = "n formula di Manning";
inline constexpr std::string_view ButtonBazinTable = "gamma formula di Bazin";
inline constexpr std::string_view ListHeaderChannels = "codice   Largh X altezza";
inline constexpr std::string_view ListHeaderPipes = "Diametro";
inline constexpr std::string_view ListHeaderSpecial = "Codice   Descrizione ";

// Section editor
inline constexpr std::string_view EditorCaptionRectangular = "Immissione dati sezione rettangolare";
inline constexpr std::string_view EditorCaptionTrapezoidal = "Immissione dati sezione trapezia";
inline constexpr std::string_view EditorCaptionSpecial = "sezione speciale:";
inline constexpr std::string_view EditorHeaderCode = "Codice";
inline constexpr std::string_view EditorHeaderWidth = "b (cm)";
inline constexpr std::string_view EditorHeaderAngle = "alfa";
inline constexpr std::string_view EditorHeaderMaxDepth = "h max[cm]";
inline constexpr std::string_view EditorHeaderRow = "progressivo";
inline constexpr std::string_view EditorHeaderDepth = "H[cm]";
inline constexpr std::string_view EditorHeaderPerimeter = "perimetro[cm]";
inline constexpr std::string_view EditorHeaderArea = "sezione  [cmq]";
inline constexpr std::string_view EditorDescription = "Descrizione";
inline constexpr std::string_view SurveyedEditorCaption = "sezione rilevata:";
inline constexpr std::string_view SurveyedHeaderStation = "x [m]";
inline constexpr std::string_view SurveyedHeaderElevation = "z [m]";
inline constexpr std::string_view SurveyedHeaderN = "n";
inline constexpr std::string_view SurveyedAddPoint = "&Aggiungi punto";
inline constexpr std::string_view SurveyedRemovePoint = "&Togli punto";
inline constexpr std::string_view SurveyedCellNotANumber = "valore non numerico alla riga ";
inline constexpr std::string_view SurveyedWaterDepth = "altezza d'acqua [cm]: ";
inline constexpr std::string_view RectangularPicture = "sezrett.bmp";
inline constexpr std::string_view TrapezoidalPicture = "seztrap.bmp";
// A cell that would not read back from the archive as typed, named by row and column header:
// "valore non intero da 0 a 65535 alla riga 12, colonna alfa!"
inline constexpr std::string_view UnstorableCellRow = "valore non intero da 0 a 65535 alla riga ";
inline constexpr std::string_view UnstorableCellColumn = ", colonna ";
inline constexpr std::string_view UnusableAngleRow = "angolo alfa fuori dai limiti alla riga ";
// A special section's name with a character the archive's Windows-1252 cannot hold, named
// by section (its line among the names) and column: "carattere «✓» non memorizzabile nella
// descrizione, riga 3, colonna 5!"
inline constexpr std::string_view UnstorableCharacter = "carattere «";
inline constexpr std::string_view UnstorableCharacterRow =
    "» non memorizzabile nella descrizione, riga ";

// Archive viewer
inline constexpr std::string_view ViewerCaptionPipes = "Archivio sezioni circolari";
inline constexpr std::string_view ViewerCaptionOvoids = "Archivio sezioni ovoidali";
inline constexpr std::string_view OvoidListingHeader1 =
    "descrizione  larghezza   altezza      Area    Raggio ovoide";
inline constexpr std::string_view OvoidListingHeader2 =
    "             cm          cm           cmq     cm  ";
inline constexpr std::string_view PipeListingHeader1 =
    "tubazione   diametro  diametro  spessore     serie";
inline constexpr std::string_view PipeListingHeader2 = "            esterno   interno";
inline constexpr std::string_view PipeListingHeader3 = "            mm        mm         mm   ";

// Graph window and plot files
inline constexpr std::string_view GraphContinue = "continua";
inline constexpr std::string_view GraphPrint = "STAMPA";
inline constexpr std::string_view GraphDxf = "dxf";
inline constexpr std::string_view GraphDxfFilter = "*.dxf";
inline constexpr std::string_view GraphDxfTitle = "salva come dxf";
inline constexpr std::string_view GraphDepthAxis = "h[m]";
inline constexpr std::string_view GraphFlowAxis = "Q[mc/s]";
inline constexpr std::string_view DxfExtension = ".DXF";
// Under the graph's title: "manning n=0.013  J=0.0001", "chezy gamma=0.16  J=0.0001",
// "Pvc  J=0.0001"
inline constexpr std::string_view GraphManningCoefficient = " n=";
inline constexpr std::string_view GraphSectionN = " n dei tratti della sezione";
inline constexpr std::string_view GraphBazinCoefficient = " gamma=";
inline constexpr std::string_view GraphSlope = "  J=";
// Asked when the name chosen gets ".DXF" and a file of that name is there already.
inline constexpr std::string_view DxfReplacePrefix = "Il file ";
inline constexpr std::string_view DxfReplaceSuffix = " esiste già. Sostituirlo?";
inline constexpr std::string_view AnswerYes = "&Sì";
inline constexpr std::string_view AnswerNo = "&No";
inline constexpr std::string_view DiskIoError = "ERRORE DI I/O su disco!";
inline constexpr std::string_view CurveNotDrawable =
    "curva non disegnabile: sezione senza altezza o portata!";

// Coefficient reference viewer
inline constexpr std::string_view CoefficientCaption = "Form3";
inline constexpr std::string_view CoefficientValue = "valore";
inline constexpr std::string_view CoefficientExit = "&USCITA";
inline constexpr std::string_view BazinDocument = "bazin.rtf";
inline constexpr std::string_view ManningDocument = "manning.rtf";
inline constexpr std::string_view NotRtfDocument = "non è un documento RTF";

// Mail to the author
inline constexpr std::string_view MailCaption = "invio email";
inline constexpr std::string_view MailRecipient = "Destinatario";
inline constexpr std::string_view MailAttachment = "Allegato";
inline constexpr std::string_view MailChooseAttachment = "...";
inline constexpr std::string_view MailSubjectLabel = "Oggetto";
inline constexpr std::string_view MailMessageLabel = "TESTO DEL Messaggio";
inline constexpr std::string_view MailSend = "Invia";
inline constexpr std::string_view MailClose = "USCITA";
inline constexpr std::string_view MailInitialSubject = "programma VARENZO 1.0";
inline constexpr std::string_view MailSentSubject = "PROGRAMMA Varenzo 1.0";
inline constexpr std::string_view MailAddressPrefix = "SMTP:";
inline constexpr std::string_view MailSent = "Invio effettuato.";
inline constexpr std::string_view MailFailed = "Errore durante invio";
inline constexpr std::string_view MailAttachmentTooLarge =
    "Allegato troppo grande: si possono inviare file fino a 25 MB.";

// Sizing of a pipe and calibration of the coefficient
inline constexpr std::string_view SizingCaption = "Dimensionamento";
inline constexpr std::string_view SizingGroup = "Scelta del diametro";
inline constexpr std::string_view SizingFlow = "portata Q [mc/s]:";
inline constexpr std::string_view SizingSlope = "pendenza J X 10000:";
inline constexpr std::string_view SizingMaxFill = "riempimento max h/D:";
inline constexpr std::string_view SizingMinVelocity = "velocità min [m/s]:";
inline constexpr std::string_view SizingMaxVelocity = "velocità max [m/s]:";
inline constexpr std::string_view SizingSeries = "serie:";
inline constexpr std::string_view SizingAllSeries = "tutte le serie";
inline constexpr std::string_view SizingFormula = "formula:";
inline constexpr std::string_view SizingCalculate = "&Calcola";
inline constexpr std::string_view SizingChoose = "&Scegli";
inline constexpr std::string_view SizingHeaderCode = "codice";
inline constexpr std::string_view SizingHeaderDescription = "tubazione";
inline constexpr std::string_view SizingHeaderDiameter = "D int [mm]";
inline constexpr std::string_view SizingHeaderDepth = "h [m]";
inline constexpr std::string_view SizingHeaderFill = "h/D";
inline constexpr std::string_view SizingHeaderVelocity = "V [m/s]";
inline constexpr std::string_view SizingHeaderShear = "tau [Pa]";
inline constexpr std::string_view SizingNoChoice = "nessuna tubazione scelta nell'elenco!";
inline constexpr std::string_view SizingMaxFillNotANumber = "riempimento non numerico!";
inline constexpr std::string_view SizingVelocityNotANumber = "velocità non numerica!";
inline constexpr std::string_view CalibrationGroup =
    "Taratura del coefficiente sulla sezione scelta";
inline constexpr std::string_view CalibrationDepth = "altezza misurata [cm]:";
inline constexpr std::string_view CalibrationRun = "&Tara coefficiente";
inline constexpr std::string_view CalibrationFound = "coefficiente trovato:";
inline constexpr std::string_view SizingClose = "C&hiudi";

} // namespace texts

} // namespace varenzo
