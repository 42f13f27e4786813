<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>FolderSummary</name>
    <message>
        <source>%1 listing line could not be read</source>
        <translation>%1 Zeile der Auflistung konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 listing lines could not be read</source>
        <translation>%1 Zeilen der Auflistung konnten nicht gelesen werden</translation>
    </message>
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
        <source>%1 folder could not be read</source>
        <translation>%1 Ordner konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 folders could not be read</source>
        <translation>%1 Ordner konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 folder was read in part</source>
        <translation>%1 Ordner wurde nur teilweise gelesen</translation>
    </message>
    <message>
        <source>%1 folders were read in part</source>
        <translation>%1 Ordner wurden nur teilweise gelesen</translation>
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
        <source>E&amp;ndpoint</source>
        <translation>E&amp;ndpunkt</translation>
    </message>
    <message>
        <source>Pro&amp;file</source>
        <translation>Pro&amp;fil</translation>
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
    <name>TNoticeBar</name>
    <message>
        <source>Close this notice</source>
        <translation>Diesen Hinweis schließen</translation>
    </message>
</context>
<context>
    <name>TSavedPassword</name>
    <message>
        <source>No credential store could be reached: the password is saved scrambled in the settings file instead</source>
        <translation>Kein Passwortspeicher erreichbar: Das Passwort wird stattdessen verschleiert in der Einstellungsdatei gespeichert</translation>
    </message>
</context>
</TS>
