<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ChartLook</name>
    <message numerus="yes">
        <source>(other: %Ln entries)</source>
        <translation>
            <numerusform>(sonstige: %Ln Eintrag)</numerusform>
            <numerusform>(sonstige: %Ln Einträge)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EngineText</name>
    <message>
        <source>Connection refused</source>
        <translation>Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>Zeitüberschreitung der Verbindung</translation>
    </message>
    <message>
        <source>Connection reset by peer</source>
        <translation>Verbindung von der Gegenstelle zurückgesetzt</translation>
    </message>
    <message>
        <source>No route to host</source>
        <translation>Keine Route zum Host</translation>
    </message>
    <message>
        <source>Network is unreachable</source>
        <translation>Netzwerk ist nicht erreichbar</translation>
    </message>
    <message>
        <source>%1 port %2</source>
        <translation>%1 Port %2</translation>
    </message>
    <message numerus="yes">
        <source>Using %n connection(s): the server refused more</source>
        <translation>
            <numerusform>%n Verbindung in Gebrauch: der Server hat weitere abgelehnt</numerusform>
            <numerusform>%n Verbindungen in Gebrauch: der Server hat weitere abgelehnt</numerusform>
        </translation>
    </message>
    <message>
        <source>Connection Failed: could not connect to %1</source>
        <translation>Verbindung fehlgeschlagen: keine Verbindung zu %1</translation>
    </message>
    <message>
        <source>Connection Failed: could not connect to the proxy %1</source>
        <translation>Verbindung fehlgeschlagen: keine Verbindung zum Proxy %1</translation>
    </message>
    <message>
        <source>Connection Failed</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Host Lookup Failed: %1</source>
        <translation>Namensauflösung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Host Lookup Failed</source>
        <translation>Namensauflösung fehlgeschlagen</translation>
    </message>
    <message>
        <source>The server closed the connection</source>
        <translation>Der Server hat die Verbindung geschlossen</translation>
    </message>
    <message>
        <source>The scan was aborted</source>
        <translation>Der Scan wurde abgebrochen</translation>
    </message>
    <message>
        <source>The folder listing stalled (no data for %1 s)</source>
        <translation>Die Auflistung des Ordners stockt (seit %1 s keine Daten)</translation>
    </message>
    <message>
        <source>Timed out connecting to the server and logging in (%1 s)</source>
        <translation>Zeitüberschreitung beim Verbinden mit dem Server und Anmelden (%1 s)</translation>
    </message>
    <message>
        <source>The proxy %1 closed the connection during the login</source>
        <translation>Der Proxy %1 hat die Verbindung während der Anmeldung geschlossen</translation>
    </message>
    <message>
        <source>The proxy %1 closed the connection before it greeted</source>
        <translation>Der Proxy %1 hat die Verbindung vor seiner Begrüßung geschlossen</translation>
    </message>
    <message>
        <source>The server %1 closed the connection during the login</source>
        <translation>Der Server %1 hat die Verbindung während der Anmeldung geschlossen</translation>
    </message>
    <message>
        <source>The server %1 closed the connection before it greeted</source>
        <translation>Der Server %1 hat die Verbindung vor seiner Begrüßung geschlossen</translation>
    </message>
    <message>
        <source>The proxy %1 did not answer (%2 s)</source>
        <translation>Der Proxy %1 hat nicht geantwortet (%2 s)</translation>
    </message>
    <message>
        <source>The proxy %1 could not log in to %2: %3</source>
        <translation>Der Proxy %1 konnte sich nicht bei %2 anmelden: %3</translation>
    </message>
    <message>
        <source>it closed the connection without an answer</source>
        <translation>er hat die Verbindung ohne Antwort geschlossen</translation>
    </message>
    <message>
        <source>The start folder %1 could not be read: %2</source>
        <translation>Der Startordner %1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The server did not answer as an FTP server: %1</source>
        <translation>Der Server hat nicht wie ein FTP-Server geantwortet: %1</translation>
    </message>
    <message>
        <source>The scan stopped at %1 entries, its limit: the tree holds what was read until then</source>
        <translation>Der Scan hat bei %1 Einträgen, seiner Grenze, angehalten: der Baum enthält, was bis dahin gelesen wurde</translation>
    </message>
</context>
<context>
    <name>EntryHints</name>
    <message numerus="yes">
        <source>%n files inside</source>
        <translation>
            <numerusform>%n Datei darin</numerusform>
            <numerusform>%n Dateien darin</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 % of the folder shown</source>
        <translation>%1 % des gezeigten Ordners</translation>
    </message>
    <message>
        <source>Last changed %1</source>
        <translation>Zuletzt geändert %1</translation>
    </message>
    <message>
        <source>A hard link to a file counted at another name: its bytes count there</source>
        <translation>Ein harter Link auf eine Datei, die unter einem anderen Namen gezählt ist: Ihre Bytes zählen dort</translation>
    </message>
</context>
<context>
    <name>FolderSummary</name>
    <message>
        <source>The server cut the listing short: %1</source>
        <translation>Der Server hat die Auflistung vorzeitig beendet: %1</translation>
    </message>
    <message>
        <source>(free space)</source>
        <translation>(freier Platz)</translation>
    </message>
    <message>
        <source>(folders space)</source>
        <translation>(Ordnerplatz)</translation>
    </message>
    <message>
        <source> (unreadable)</source>
        <translation> (unlesbar)</translation>
    </message>
    <message>
        <source> (partly read)</source>
        <translation> (teilweise gelesen)</translation>
    </message>
    <message>
        <source>(other use)</source>
        <translation>(andere Nutzung)</translation>
    </message>
    <message numerus="yes">
        <source>%n listing line(s) could not be read</source>
        <translation>
            <numerusform>%n Zeile der Auflistung konnte nicht gelesen werden</numerusform>
            <numerusform>%n Zeilen der Auflistung konnten nicht gelesen werden</numerusform>
        </translation>
    </message>
    <message>
        <source> (hard link, counted at another name)</source>
        <translation> (harter Link, unter einem anderen Namen gezählt)</translation>
    </message>
</context>
<context>
    <name>GrowthSummary</name>
    <message>
        <source>gone, was %1</source>
        <translation>entfernt, war %1</translation>
    </message>
    <message>
        <source>not read whole</source>
        <translation>nicht ganz gelesen</translation>
    </message>
    <message>
        <source>new</source>
        <translation>neu</translation>
    </message>
    <message>
        <source>not read whole in either scan</source>
        <translation>in keinem der Scans ganz gelesen</translation>
    </message>
    <message>
        <source>not read whole in this scan</source>
        <translation>in diesem Scan nicht ganz gelesen</translation>
    </message>
    <message>
        <source>not read whole in the earlier scan</source>
        <translation>im früheren Scan nicht ganz gelesen</translation>
    </message>
</context>
<context>
    <name>SiteSpace</name>
    <message>
        <source>%1 used of %2</source>
        <translation>%1 von %2 belegt</translation>
    </message>
    <message>
        <source>%1 used, no limit</source>
        <translation>%1 belegt, ohne Grenze</translation>
    </message>
    <message>
        <source>a limit of %1</source>
        <translation>eine Grenze von %1</translation>
    </message>
    <message>
        <source>%1 free</source>
        <translation>%1 frei</translation>
    </message>
    <message>
        <source>%1 of %2, %3 %</source>
        <translation>%1 von %2, %3 %</translation>
    </message>
    <message>
        <source>Disk: %1</source>
        <translation>Platte: %1</translation>
    </message>
    <message>
        <source>The disk the site is on, from %1: its size and free space, shared with whatever else it holds, not the account&apos;s own quota.</source>
        <translation>Die Platte, auf der die Site liegt, laut %1: ihre Größe und ihr freier Platz, geteilt mit allem, was sie sonst enthält, nicht das Kontingent des Kontos.</translation>
    </message>
    <message>
        <source>The account&apos;s space as the server counts it, from %1.</source>
        <translation>Der Platz des Kontos, wie der Server ihn zählt, laut %1.</translation>
    </message>
    <message>
        <source>Told: %1.</source>
        <translation>Gemeldet: %1.</translation>
    </message>
    <message>
        <source>Files on the site: %1.</source>
        <translation>Dateien auf der Site: %1.</translation>
    </message>
    <message>
        <source>The host counts %1 more than the files on the site: mail, databases and the like, which no scan of the site sees.</source>
        <translation>Der Host zählt %1 mehr als die Dateien auf der Site: E-Mail, Datenbanken und Ähnliches, die kein Scan der Site sieht.</translation>
    </message>
    <message>
        <source>The server&apos;s disk: %1 (from %2). These are the file system&apos;s figures, not your account&apos;s quota.</source>
        <translation>Die Platte des Servers: %1 (laut %2). Das sind die Zahlen des Dateisystems, nicht das Kontingent Ihres Kontos.</translation>
    </message>
    <message>
        <source>The server reports %1 (from %2).</source>
        <translation>Der Server meldet %1 (laut %2).</translation>
    </message>
    <message>
        <source>With zero here the chart shows the server&apos;s free space; an allowance set here is shown instead.</source>
        <translation>Bei null zeigt das Diagramm den freien Platz laut Server; ein hier eingestellter Platz wird stattdessen gezeigt.</translation>
    </message>
    <message>
        <source>Files and folders counted: %1 of %2.</source>
        <translation>Gezählte Dateien und Ordner: %1 von %2.</translation>
    </message>
    <message>
        <source>Files and folders counted: %1.</source>
        <translation>Gezählte Dateien und Ordner: %1.</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Product Name</source>
        <translation>Produktname</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Kommentare</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TAboutBoxKeldor</name>
    <message>
        <source>About Keldor&apos;s </source>
        <translation>Über Keldors </translation>
    </message>
</context>
<context>
    <name>TFormCompare</name>
    <message>
        <source>Total (KB)</source>
        <translation>Summe (KB)</translation>
    </message>
    <message>
        <source>Total (MB)</source>
        <translation>Summe (MB)</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>Total (bytes)</source>
        <translation>Summe (Bytes)</translation>
    </message>
    <message>
        <source>Compare with</source>
        <translation>Vergleichen mit</translation>
    </message>
    <message>
        <source>Earlier scans</source>
        <translation>Frühere Scans</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Other file...</source>
        <translation>Andere Datei...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Scanned</source>
        <translation>Gescannt</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>partial</source>
        <translation>unvollständig</translation>
    </message>
    <message>
        <source>No earlier scan of this site is kept. Other file... compares the folder shown with any saved scan.</source>
        <translation>Von dieser Site ist kein früherer Scan aufbewahrt. Andere Datei... vergleicht den angezeigten Ordner mit einem beliebigen gespeicherten Scan.</translation>
    </message>
    <message>
        <source>Earlier &amp;scans of this site:</source>
        <translation>Frühere &amp;Scans dieser Site:</translation>
    </message>
    <message>
        <source>the scan of %1</source>
        <translation>dem Scan vom %1</translation>
    </message>
    <message>
        <source>Compare with a saved scan</source>
        <translation>Mit einem gespeicherten Scan vergleichen</translation>
    </message>
    <message>
        <source>Saved scans (*.json);;All files (*)</source>
        <translation>Gespeicherte Scans (*.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>the scan in %1</source>
        <translation>dem Scan in %1</translation>
    </message>
</context>
<context>
    <name>TFormExclude</name>
    <message>
        <source>Orvanta - exclude</source>
        <translation>Orvanta - ausschließen</translation>
    </message>
    <message>
        <source>Leave out of the scan what these patterns match, one a line: a name, such as *.log, or a path below the start folder, such as pub/tmp. A pattern ending in / leaves out folders only. A folder left out is not listed. The patterns apply from the next scan.</source>
        <translation>Lässt beim Scan aus, worauf diese Muster passen, eines je Zeile: ein Name wie *.log oder ein Pfad unterhalb des Startordners wie pub/tmp. Ein Muster, das auf / endet, lässt nur Ordner aus. Ein ausgelassener Ordner wird nicht aufgelistet. Die Muster gelten ab dem nächsten Scan.</translation>
    </message>
    <message>
        <source>Patterns</source>
        <translation>Muster</translation>
    </message>
</context>
<context>
    <name>TFormHistory</name>
    <message>
        <source>Orvanta - history</source>
        <translation>Orvanta - Verlauf</translation>
    </message>
    <message>
        <source>No scan of %1 is kept yet.</source>
        <translation>Von %1 ist noch kein Scan aufbewahrt.</translation>
    </message>
    <message numerus="yes">
        <source>The total of %1 in each of its %n kept scans. Click a scan&apos;s point to compare the scan shown with it.</source>
        <translation>
            <numerusform>Die Summe von %1 in seinem %n aufbewahrten Scan. Ein Klick auf den Punkt eines Scans vergleicht den gezeigten Scan mit ihm.</numerusform>
            <numerusform>Die Summe von %1 in jedem seiner %n aufbewahrten Scans. Ein Klick auf den Punkt eines Scans vergleicht den gezeigten Scan mit ihm.</numerusform>
        </translation>
    </message>
    <message>
        <source>the scan of %1</source>
        <translation>dem Scan vom %1</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Keldor&apos;s Orvanta</source>
        <translation>Keldors Orvanta</translation>
    </message>
    <message>
        <source>Chart of the folder shown</source>
        <translation>Diagramm des angezeigten Ordners</translation>
    </message>
    <message>
        <source>Entries of the folder shown</source>
        <translation>Einträge des angezeigten Ordners</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open site...</source>
        <translation>Site ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open &amp;scan...</source>
        <translation>&amp;Scan öffnen...</translation>
    </message>
    <message>
        <source>&amp;Export scan...</source>
        <translation>Scan &amp;exportieren...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Units...</source>
        <translation>&amp;Einheiten...</translation>
    </message>
    <message>
        <source>&amp;Allowed space...</source>
        <translation>Erlaubter S&amp;peicherplatz...</translation>
    </message>
    <message>
        <source>&amp;Cluster size</source>
        <translation>&amp;Clustergröße</translation>
    </message>
    <message>
        <source>&amp;Include folder space</source>
        <translation>&amp;Ordnerplatz einbeziehen</translation>
    </message>
    <message>
        <source>Co&amp;nnections</source>
        <translation>&amp;Verbindungen</translation>
    </message>
    <message>
        <source>&amp;Recursive listing</source>
        <translation>&amp;Rekursive Auflistung</translation>
    </message>
    <message>
        <source>List on the &amp;control connection (STAT)</source>
        <translation>Auf der &amp;Steuerverbindung auflisten (STAT)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>Keldor&apos;s Orvanta - </source>
        <translation>Keldors Orvanta - </translation>
    </message>
    <message>
        <source>Saved scans (*.json);;All files (*)</source>
        <translation>Gespeicherte Scans (*.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Open scan</source>
        <translation>Scan öffnen</translation>
    </message>
    <message>
        <source>Export scan</source>
        <translation>Scan exportieren</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Scanning %1...</source>
        <translation>Scanne %1...</translation>
    </message>
    <message>
        <source>Cancelled: only what was scanned is counted</source>
        <translation>Abgebrochen: nur das Gescannte wird gezählt</translation>
    </message>
    <message>
        <source>The scan ended before the tree was complete</source>
        <translation>Der Scan endete, bevor der Baum vollständig war</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>This scan could not be kept: %1</source>
        <translation>Dieser Scan konnte nicht aufbewahrt werden: %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>File count</source>
        <translation>Anzahl Dateien</translation>
    </message>
    <message>
        <source>&amp;Automatic</source>
        <translation>&amp;Automatisch</translation>
    </message>
    <message>
        <source>%1 cannot be compared: %2</source>
        <translation>%1 kann nicht verglichen werden: %2</translation>
    </message>
    <message>
        <source>&amp;Compare with...</source>
        <translation>&amp;Vergleichen mit...</translation>
    </message>
    <message>
        <source>&amp;No comparison</source>
        <translation>&amp;Kein Vergleich</translation>
    </message>
    <message>
        <source> beside %1</source>
        <translation> neben %1</translation>
    </message>
    <message>
        <source>(%1)</source>
        <translation>(%1)</translation>
    </message>
    <message numerus="yes">
        <source>(%1; %n not compared)</source>
        <translation>
            <numerusform>(%1; %n nicht verglichen)</numerusform>
            <numerusform>(%1; %n nicht verglichen)</numerusform>
        </translation>
    </message>
    <message>
        <source>The change since %1, of the entries read whole in both scans</source>
        <translation>Die Änderung seit %1, über die in beiden Scans ganz gelesenen Einträge</translation>
    </message>
    <message>
        <source>Growth</source>
        <translation>Wachstum</translation>
    </message>
    <message>
        <source>Bytes: %1</source>
        <translation>Bytes: %1</translation>
    </message>
    <message>
        <source> (not read whole: %1)</source>
        <translation> (nicht ganz gelesen: %1)</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Dateien: %1</translation>
    </message>
    <message>
        <source>Folders: %1</source>
        <translation>Ordner: %1</translation>
    </message>
    <message>
        <source>Orvanta - confirm trust</source>
        <translation>Orvanta - Vertrauen bestätigen</translation>
    </message>
    <message>
        <source>The trust could not be kept in %1: it holds until Orvanta closes</source>
        <translation>Das Vertrauen konnte nicht in %1 festgehalten werden: es gilt, bis Orvanta beendet wird</translation>
    </message>
    <message>
        <source>The proxy is an FTP gateway for plain FTP sites only: clear the proxy field to scan a %1:// site</source>
        <translation>Der Proxy ist ein FTP-Gateway nur für einfache FTP-Sites: leeren Sie das Proxy-Feld, um eine %1://-Site zu scannen</translation>
    </message>
    <message>
        <source>The password crosses the network in the clear: dav:// is not encrypted (davs:// is)</source>
        <translation>Das Passwort geht unverschlüsselt über das Netz: dav:// ist nicht verschlüsselt (davs:// ist es)</translation>
    </message>
    <message>
        <source>Fingerprint:</source>
        <translation>Fingerabdruck:</translation>
    </message>
    <message>
        <source>Trust it for %1 from now on?</source>
        <translation>Ihm für %1 von nun an vertrauen?</translation>
    </message>
    <message>
        <source>TLS certificate</source>
        <translation>TLS-Zertifikat</translation>
    </message>
    <message>
        <source>SSH host key</source>
        <translation>SSH-Hostschlüssel</translation>
    </message>
    <message>
        <source>Key type:</source>
        <translation>Schlüsselart:</translation>
    </message>
    <message>
        <source>Nothing is shown yet. Open a site to scan with File &gt; Open site..., or a scan saved before with File &gt; Open scan...</source>
        <translation>Noch wird nichts gezeigt. Öffnen Sie eine Site zum Scannen mit Datei &gt; Site öffnen... oder einen früher gespeicherten Scan mit Datei &gt; Scan öffnen...</translation>
    </message>
    <message>
        <source>Size in KB</source>
        <translation>Größe in KB</translation>
    </message>
    <message>
        <source>Size in MB</source>
        <translation>Größe in MB</translation>
    </message>
    <message>
        <source>Number of files</source>
        <translation>Anzahl der Dateien</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Size in bytes</source>
        <translation>Größe in Bytes</translation>
    </message>
    <message>
        <source>%1, then the change</source>
        <translation>%1, dann die Änderung</translation>
    </message>
    <message>
        <source>&amp;Largest files</source>
        <translation>&amp;Größte Dateien</translation>
    </message>
    <message>
        <source>By t&amp;ype</source>
        <translation>Nach &amp;Art</translation>
    </message>
    <message>
        <source>By &amp;age</source>
        <translation>Nach A&amp;lter</translation>
    </message>
    <message>
        <source>Rings of the folder shown</source>
        <translation>Ringe des gezeigten Ordners</translation>
    </message>
    <message>
        <source>Treemap of the folder shown</source>
        <translation>Kachelplan des gezeigten Ordners</translation>
    </message>
    <message>
        <source>&amp;Pie</source>
        <translation>&amp;Torte</translation>
    </message>
    <message>
        <source>R&amp;ings</source>
        <translation>R&amp;inge</translation>
    </message>
    <message>
        <source>&amp;Treemap</source>
        <translation>Kachel&amp;plan</translation>
    </message>
    <message>
        <source>The cPanel logs in with the site&apos;s password, and none was given</source>
        <translation>Das cPanel meldet sich mit dem Passwort der Site an, und es wurde keines angegeben</translation>
    </message>
    <message>
        <source>Copy &amp;path</source>
        <translation>&amp;Pfad kopieren</translation>
    </message>
    <message>
        <source>Copy &amp;URL</source>
        <translation>&amp;URL kopieren</translation>
    </message>
    <message>
        <source>&amp;Compare this folder</source>
        <translation>Diesen Ordner &amp;vergleichen</translation>
    </message>
    <message>
        <source>Shows the folder beside its earlier scan: the one compared with, else the last one kept of the site</source>
        <translation>Zeigt den Ordner neben seinem früheren Scan: dem verglichenen, sonst dem zuletzt aufbewahrten der Site</translation>
    </message>
    <message>
        <source>&amp;Recent sites</source>
        <translation>&amp;Zuletzt geöffnete Sites</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>New site</source>
        <translation>Neue Site</translation>
    </message>
    <message>
        <source>&amp;Exclude...</source>
        <translation>&amp;Ausschließen...</translation>
    </message>
    <message numerus="yes">
        <source>%Ln folder(s) could not be read</source>
        <translation>
            <numerusform>%Ln Ordner konnte nicht gelesen werden</numerusform>
            <numerusform>%Ln Ordner konnten nicht gelesen werden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln folder(s) were read in part</source>
        <translation>
            <numerusform>%Ln Ordner wurde nur teilweise gelesen</numerusform>
            <numerusform>%Ln Ordner wurden nur teilweise gelesen</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>&amp;Verlauf...</translation>
    </message>
    <message>
        <source>Show the &amp;largest files below it</source>
        <translation>Die &amp;größten Dateien darunter zeigen</translation>
    </message>
</context>
<context>
    <name>TFormOpenFTP</name>
    <message>
        <source>Please enter FTP site details</source>
        <translation>Bitte geben Sie die Daten der FTP-Site ein</translation>
    </message>
    <message>
        <source>Proxy port</source>
        <translation>Proxy-Port</translation>
    </message>
    <message>
        <source>&amp;Anon</source>
        <translation>&amp;Anon</translation>
    </message>
    <message>
        <source>Click for anonymous FTP access</source>
        <translation>Klicken für anonymen FTP-Zugang</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Open site</source>
        <translation>Site öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Site</source>
        <translation>&amp;Site</translation>
    </message>
    <message>
        <source>&amp;User</source>
        <translation>&amp;Benutzer</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Passwort</translation>
    </message>
    <message>
        <source>&amp;Directory</source>
        <translation>&amp;Verzeichnis</translation>
    </message>
    <message>
        <source>P&amp;roxy</source>
        <translation>P&amp;roxy</translation>
    </message>
    <message>
        <source>Orvanta - confirm save password</source>
        <translation>Orvanta - Speichern des Passworts bestätigen</translation>
    </message>
    <message>
        <source>Saving your password on this system may be a security risk.  Are you sure you want to do this?</source>
        <translation>Das Speichern Ihres Passworts auf diesem System kann ein Sicherheitsrisiko sein.  Wollen Sie das wirklich tun?</translation>
    </message>
    <message>
        <source>SFTP only: the private key file to log in with, its passphrase in the password field. Leave it blank to log in with the keys of the ssh agent and ~/.ssh, then with the password.</source>
        <translation>Nur SFTP: die Datei des privaten Schlüssels für die Anmeldung, seine Passphrase im Passwortfeld. Leer lassen, um sich mit den Schlüsseln des ssh-Agenten und aus ~/.ssh anzumelden, danach mit dem Passwort.</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>D&amp;urchsuchen...</translation>
    </message>
    <message>
        <source>An FTP gateway proxy, for plain FTP sites only: the scan logs in to it as user@site, and every connection goes through it. Leave it blank for none. An ftpes://, ftps:// or sftp:// site is not scanned while a proxy is given, rather than reached around it.</source>
        <translation>Ein FTP-Gateway-Proxy, nur für einfache FTP-Sites: der Scan meldet sich dort als benutzer@site an, und jede Verbindung läuft über ihn. Leer lassen für keinen. Eine ftpes://-, ftps://- oder sftp://-Site wird nicht gescannt, solange ein Proxy angegeben ist, statt ihn zu umgehen.</translation>
    </message>
    <message>
        <source>The FTP gateway proxy&apos;s port number, e.g. 80 (plain FTP sites only)</source>
        <translation>Portnummer des FTP-Gateway-Proxys, z. B. 80 (nur einfache FTP-Sites)</translation>
    </message>
    <message>
        <source>&amp;Key file</source>
        <translation>Schlüssel&amp;datei</translation>
    </message>
    <message>
        <source>Private key file</source>
        <translation>Datei des privaten Schlüssels</translation>
    </message>
    <message>
        <source>The host&apos;s cPanel, where it is not at https://HOST:2083</source>
        <translation>Das cPanel des Hosts, wo es nicht unter https://HOST:2083 liegt</translation>
    </message>
    <message>
        <source>Ask it</source>
        <translation>Fragen</translation>
    </message>
    <message>
        <source>Also ask the host&apos;s cPanel how full the account is. The login then goes to the panel too, over HTTPS, its certificate checked.</source>
        <translation>Auch das cPanel des Hosts fragen, wie voll das Konto ist. Die Anmeldung geht dann auch an das Panel, über HTTPS, sein Zertifikat geprüft.</translation>
    </message>
    <message>
        <source>cPan&amp;el</source>
        <translation>cPan&amp;el</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Adds a site to the list, to be named and filled in</source>
        <translation>Fügt der Liste eine Site hinzu, die dann benannt und ausgefüllt wird</translation>
    </message>
    <message>
        <source>Rena&amp;me</source>
        <translation>U&amp;mbenennen</translation>
    </message>
    <message>
        <source>Rem&amp;ove</source>
        <translation>Ent&amp;fernen</translation>
    </message>
    <message>
        <source>Removes the site from the list, with its saved password</source>
        <translation>Entfernt die Site aus der Liste, mit ihrem gespeicherten Passwort</translation>
    </message>
    <message>
        <source>Sa&amp;ved sites</source>
        <translation>Gespeicherte Si&amp;tes</translation>
    </message>
    <message>
        <source>Saved sites</source>
        <translation>Gespeicherte Sites</translation>
    </message>
    <message>
        <source>New site</source>
        <translation>Neue Site</translation>
    </message>
    <message>
        <source>The site, in one of these forms:
host[:port] - plain FTP (port 21 unless given)
ftp://host - plain FTP (port 21)
ftpes://host - FTP with explicit TLS (port 21)
ftps://host - FTP with implicit TLS (port 990)
sftp://host - SFTP over SSH (port 22)
s3://bucket - an S3 bucket, at the Endpoint given below
Each URL may add user@ before the host, :port after it and a /folder at the end: they go to the User and Directory fields.</source>
        <translation>Die Site, in einer dieser Formen:
host[:port] - einfaches FTP (Port 21, wenn keiner angegeben ist)
ftp://host - einfaches FTP (Port 21)
ftpes://host - FTP mit explizitem TLS (Port 21)
ftps://host - FTP mit implizitem TLS (Port 990)
sftp://host - SFTP über SSH (Port 22)
s3://bucket - ein S3-Bucket, am unten angegebenen Endpunkt
Jede URL kann benutzer@ vor dem Host, :port danach und einen /ordner am Ende enthalten: sie kommen in die Felder Benutzer und Verzeichnis.</translation>
    </message>
    <message>
        <source>S3 only: the storage service&apos;s URL, e.g. https://s3.example.org. Leave it blank for AWS_ENDPOINT_URL, the profile&apos;s endpoint_url, or AWS itself. The user and password fields take the access key and its secret; left blank, the keys come from the AWS variables or ~/.aws.</source>
        <translation>Nur S3: die URL des Speicherdienstes, z. B. https://s3.example.org. Leer lassen für AWS_ENDPOINT_URL, das endpoint_url des Profils oder AWS selbst. Die Felder Benutzer und Passwort nehmen den Zugriffsschlüssel und sein Geheimnis; leer gelassen, kommen die Schlüssel aus den AWS-Variablen oder ~/.aws.</translation>
    </message>
    <message>
        <source>S3 only: the profile of ~/.aws/config and ~/.aws/credentials; blank for AWS_PROFILE or &quot;default&quot;.</source>
        <translation>Nur S3: das Profil aus ~/.aws/config und ~/.aws/credentials; leer für AWS_PROFILE oder &quot;default&quot;.</translation>
    </message>
    <message>
        <source>Endpo&amp;int</source>
        <translation>Endpun&amp;kt</translation>
    </message>
    <message>
        <source>Pro&amp;file</source>
        <translation>Prof&amp;il</translation>
    </message>
</context>
<context>
    <name>TFormSpace</name>
    <message>
        <source>Keldor&apos;s Orvanta</source>
        <translation>Keldors Orvanta</translation>
    </message>
    <message>
        <source>Allowed space</source>
        <translation>Erlaubter Speicherplatz</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Type or step the space you are allowed to keep on your server, or zero for no limit.</source>
        <translation>Geben Sie ein oder stellen Sie mit den Pfeilen ein, wie viel Platz Sie auf Ihrem Server belegen dürfen, oder null für keine Grenze.</translation>
    </message>
</context>
<context>
    <name>TFormSpaceTables</name>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Archives</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Databases</source>
        <translation>Datenbanken</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Protokolle</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Schriften</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Andere</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Last changed</source>
        <translation>Zuletzt geändert</translation>
    </message>
    <message>
        <source>Largest files</source>
        <translation>Größte Dateien</translation>
    </message>
    <message>
        <source>Space by type</source>
        <translation>Platz nach Art</translation>
    </message>
    <message>
        <source>Space by age</source>
        <translation>Platz nach Alter</translation>
    </message>
    <message>
        <source>Below %1</source>
        <translation>Unter %1</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Growth</source>
        <translation>Wachstum</translation>
    </message>
    <message>
        <source>(no date)</source>
        <translation>(ohne Datum)</translation>
    </message>
</context>
<context>
    <name>THistoryPlot</name>
    <message>
        <source>the rest</source>
        <translation>der Rest</translation>
    </message>
    <message>
        <source>%1: %2 bytes</source>
        <translation>%1: %2 Bytes</translation>
    </message>
    <message>
        <source>Click to compare the scan shown with this one</source>
        <translation>Klicken, um den gezeigten Scan mit diesem zu vergleichen</translation>
    </message>
</context>
<context>
    <name>TNoticeBar</name>
    <message>
        <source>Close this notice</source>
        <translation>Diesen Hinweis schließen</translation>
    </message>
</context>
<context>
    <name>TPathBar</name>
    <message>
        <source>Path of the folder shown</source>
        <translation>Pfad des gezeigten Ordners</translation>
    </message>
    <message>
        <source>Folders of the path left out for room</source>
        <translation>Aus Platzgründen ausgelassene Ordner des Pfads</translation>
    </message>
</context>
<context>
    <name>TQuotaBar</name>
    <message>
        <source>Space used on the site</source>
        <translation>Belegter Platz auf der Site</translation>
    </message>
</context>
<context>
    <name>TSavedPassword</name>
    <message>
        <source>No credential store could be reached: the password is saved scrambled in the settings file instead</source>
        <translation>Kein Passwortspeicher erreichbar: Das Passwort wird stattdessen verschleiert in der Einstellungsdatei gespeichert</translation>
    </message>
</context>
<context>
    <name>TScanMeter</name>
    <message numerus="yes">
        <source>Judged by the last scan of this site: %n files in %1</source>
        <translation>
            <numerusform>Geschätzt nach dem letzten Scan dieser Site: %n Datei in %1</numerusform>
            <numerusform>Geschätzt nach dem letzten Scan dieser Site: %n Dateien in %1</numerusform>
        </translation>
    </message>
    <message>
        <source>No earlier scan of this site tells how long it takes</source>
        <translation>Kein früherer Scan dieser Site sagt, wie lange er dauert</translation>
    </message>
    <message>
        <source>Time: %1</source>
        <translation>Zeit: %1</translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>noch etwa %1</translation>
    </message>
</context>
</TS>
