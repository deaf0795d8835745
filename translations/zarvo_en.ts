<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ProgramLanguage</name>
    <message>
        <source>语言的更改在程序重新启动后生效。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zarvo::CZarvoDlg</name>
    <message>
        <source>跟随系统</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zarvo::HelpWindow</name>
    <message>
        <source>输入要查找的文字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>搜索</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
