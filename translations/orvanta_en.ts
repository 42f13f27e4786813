<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ChartLook</name>
    <message numerus="yes">
        <source>(other: %Ln entries)</source>
        <translation>
            <numerusform>(other: %Ln entry)</numerusform>
            <numerusform>(other: %Ln entries)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EngineText</name>
    <message numerus="yes">
        <source>Using %n connection(s): the server refused more</source>
        <translation>
            <numerusform>Using %n connection: the server refused more</numerusform>
            <numerusform>Using %n connections: the server refused more</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EntryHints</name>
    <message numerus="yes">
        <source>%n files inside</source>
        <translation>
            <numerusform>%n file inside</numerusform>
            <numerusform>%n files inside</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FolderSummary</name>
    <message numerus="yes">
        <source>%n listing line(s) could not be read</source>
        <translation>
            <numerusform>%n listing line could not be read</numerusform>
            <numerusform>%n listing lines could not be read</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TFormHistory</name>
    <message numerus="yes">
        <source>The total of %1 in each of its %n kept scans. Click a scan&apos;s point to compare the scan shown with it.</source>
        <translation>
            <numerusform>The total of %1 in its one kept scan. Click a scan&apos;s point to compare the scan shown with it.</numerusform>
            <numerusform>The total of %1 in each of its %n kept scans. Click a scan&apos;s point to compare the scan shown with it.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message numerus="yes">
        <source>%Ln folder(s) could not be read</source>
        <translation>
            <numerusform>%Ln folder could not be read</numerusform>
            <numerusform>%Ln folders could not be read</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln folder(s) were read in part</source>
        <translation>
            <numerusform>%Ln folder was read in part</numerusform>
            <numerusform>%Ln folders were read in part</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>(%1; %n not compared)</source>
        <translation>
            <numerusform>(%1; %n not compared)</numerusform>
            <numerusform>(%1; %n not compared)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TScanMeter</name>
    <message numerus="yes">
        <source>Judged by the last scan of this site: %n files in %1</source>
        <translation>
            <numerusform>Judged by the last scan of this site: %n file in %1</numerusform>
            <numerusform>Judged by the last scan of this site: %n files in %1</numerusform>
        </translation>
    </message>
</context>
</TS>
