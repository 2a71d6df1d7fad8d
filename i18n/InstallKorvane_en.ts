<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ContentView</name>
    <message>
        <location filename="../InstallKorvane/screens/ContentView.qml" line="159"/>
        <source>Free, and it stays on your computer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CopyMenu</name>
    <message>
        <location filename="../InstallKorvane/controls/CopyMenu.qml" line="169"/>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../InstallKorvane/controls/CopyMenu.qml" line="202"/>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../InstallKorvane/controls/CopyMenu.qml" line="209"/>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DoneScreen</name>
    <message>
        <location filename="../InstallKorvane/screens/DoneScreen.qml" line="16"/>
        <source>all set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../InstallKorvane/screens/DoneScreen.qml" line="28"/>
        <source>Restart Premiere Pro, then open Window &gt; UXP Plugins &gt; %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FailedScreen</name>
    <message>
        <location filename="../InstallKorvane/screens/FailedScreen.qml" line="38"/>
        <source>that didn&apos;t work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../InstallKorvane/screens/FailedScreen.qml" line="82"/>
        <source>Open with Creative Cloud</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <location filename="../InstallKorvane/app/Main.qml" line="17"/>
        <source>Install %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReadyScreen</name>
    <message>
        <location filename="../InstallKorvane/screens/ReadyScreen.qml" line="18"/>
        <source>Adds the %1 panel to Adobe Premiere Pro 2027 or newer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../InstallKorvane/screens/ReadyScreen.qml" line="19"/>
        <source>Adds the %1 panel to %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowButtons</name>
    <message>
        <location filename="../InstallKorvane/app/WindowButtons.qml" line="41"/>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../InstallKorvane/app/WindowButtons.qml" line="50"/>
        <source>Minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../InstallKorvane/app/WindowButtons.qml" line="60"/>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WordmarkProgress</name>
    <message>
        <location filename="../InstallKorvane/controls/WordmarkProgress.qml" line="111"/>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkingScreen</name>
    <message>
        <location filename="../InstallKorvane/screens/WorkingScreen.qml" line="81"/>
        <source>done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
