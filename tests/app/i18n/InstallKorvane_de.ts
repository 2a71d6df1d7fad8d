<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A catalogue for another language, built into the language test only. -->
<TS version="2.1" language="de_DE">
<context>
    <name>ContentView</name>
    <message>
        <source>Free, and it stays on your computer.</source>
        <translation>Kostenlos, und es bleibt auf deinem Computer.</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Install %1</source>
        <translation>%1 installieren</translation>
    </message>
</context>
</TS>
