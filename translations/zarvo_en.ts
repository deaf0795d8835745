<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AllTablesBackup</name>
    <message>
        <source>备份文件写入失败：%1（%2）</source>
        <translation>Writing the backup file failed: %1 (%2)</translation>
    </message>
    <message>
        <source>已备份 %1 个配置文件。</source>
        <translation>%1 configuration files backed up.</translation>
    </message>
    <message>
        <source>无法读取文件：%1</source>
        <translation>cannot read file: %1</translation>
    </message>
    <message>
        <source>找不到可用于 %1 的文件名称。</source>
        <translation>Cannot find a free file name for %1.</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>已恢复 %1 个配置文件。</source>
        <translation>%1 configuration files restored.</translation>
    </message>
    <message>
        <source>以下文件名称已被占用，已改用新名称：</source>
        <translation>These file names were already taken, so new names were used:</translation>
    </message>
    <message>
        <source>JSON文件(*.json);;所有文件(*)</source>
        <translation>JSON files (*.json);;All files (*)</translation>
    </message>
</context>
<context>
    <name>AllTablesJson</name>
    <message>
        <source>不是Zarvo全部配置文件的备份(format应为&quot;%1&quot;)</source>
        <translation>not a backup of all Zarvo configuration files (format must be &quot;%1&quot;)</translation>
    </message>
    <message>
        <source>不支持的版本：%1</source>
        <translation>unsupported version: %1</translation>
    </message>
    <message>
        <source>(无)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>缺少files数组</source>
        <translation>the files array is missing</translation>
    </message>
    <message>
        <source>每个配置文件应为含name字符串和table对象的对象</source>
        <translation>each configuration file must be an object with a name string and a table object</translation>
    </message>
    <message>
        <source>配置文件 %1：%2</source>
        <translation>configuration file %1: %2</translation>
    </message>
    <message>
        <source>配置文件名称为空</source>
        <translation>a configuration file name is empty</translation>
    </message>
    <message>
        <source>名称重复</source>
        <translation>the name appears more than once</translation>
    </message>
</context>
<context>
    <name>BackupUpload</name>
    <message>
        <source>数据接收失败！</source>
        <translation>Receiving data failed!</translation>
    </message>
    <message>
        <source>下发数据失败，请重新发送！</source>
        <translation>Sending data to the host failed. Please send again!</translation>
    </message>
    <message>
        <source>失败1</source>
        <translation>Failure 1</translation>
    </message>
    <message>
        <source>接受数据不正确，请检查主机是否正常工作！</source>
        <translation>The data received is not correct. Please check that the host works properly!</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>主机中没有任何记录，未创建文件 %1！</source>
        <translation>The host holds no records; file %1 was not created!</translation>
    </message>
    <message>
        <source>数据接收成功！</source>
        <translation>Data received!</translation>
    </message>
</context>
<context>
    <name>CallerDeletion</name>
    <message>
        <source>确定要删除特征码为 %1 的这组呼叫器?</source>
        <translation>Delete the callers with code %1?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确定要删除所有特征码?</source>
        <translation>Delete all codes?</translation>
    </message>
</context>
<context>
    <name>CallerLearning</name>
    <message>
        <source>呼叫器键值个数不能大于9，请重新选择！</source>
        <translation>A caller has at most 9 keys. Please choose again!</translation>
    </message>
    <message>
        <source>设置呼叫器超时</source>
        <translation>Timed out learning the caller</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>此呼叫器键值号已登记！</source>
        <translation>This caller key is already registered!</translation>
    </message>
</context>
<context>
    <name>ChunkFrame</name>
    <message>
        <source>数据太大(%1字节)，最多只能发送%2字节！</source>
        <translation>The data is too large (%1 bytes); at most %2 bytes can be sent!</translation>
    </message>
</context>
<context>
    <name>CliApp</name>
    <message>
        <source>配置文件 %1 不存在。</source>
        <translation>Configuration file %1 does not exist.</translation>
    </message>
    <message>
        <source>详见 zarvo-cli --help</source>
        <translation>see zarvo-cli --help</translation>
    </message>
</context>
<context>
    <name>CliPrompter</name>
    <message>
        <source>未继续：此问题已用 --no 拒绝。</source>
        <translation>Stopped: the question was declined with --no.</translation>
    </message>
    <message>
        <source>未继续：此问题需要 --yes 才能继续。</source>
        <translation>Stopped: this question needs --yes to go on.</translation>
    </message>
</context>
<context>
    <name>ConfigFileLock</name>
    <message>
        <source>此文件正在被编辑，不能再打开!</source>
        <translation>This file is being edited elsewhere and cannot be opened again!</translation>
    </message>
    <message>
        <source>无法使用文件锁目录 %1：%2</source>
        <translation>The lock folder %1 cannot be used: %2</translation>
    </message>
    <message>
        <source>无法创建文件锁 %1：%2</source>
        <translation>The lock file %1 cannot be created: %2</translation>
    </message>
</context>
<context>
    <name>ConfigFileManagement</name>
    <message>
        <source>文件夹 %1 已存在，请换一个名称！</source>
        <translation>Folder %1 already exists. Please choose another name!</translation>
    </message>
    <message>
        <source>文件夹 %1 无法修改，配置文件保持不变。</source>
        <translation>Folder %1 cannot be changed; the configuration file is unchanged.</translation>
    </message>
    <message>
        <source>配置文件 %1 不存在。</source>
        <translation>Configuration file %1 does not exist.</translation>
    </message>
    <message>
        <source>配置文件 %1 已改名为 %2。</source>
        <translation>Configuration file %1 renamed to %2.</translation>
    </message>
    <message>
        <source>配置文件 %1 已复制为 %2。</source>
        <translation>Configuration file %1 copied to %2.</translation>
    </message>
    <message>
        <source>确定要删除配置文件 %1 及其语音文件夹吗？删除后无法恢复。</source>
        <translation>Delete configuration file %1 and its voice folder? This cannot be undone.</translation>
    </message>
    <message>
        <source>配置文件 %1 已删除。</source>
        <translation>Configuration file %1 deleted.</translation>
    </message>
    <message>
        <source>无法记录对配置文件的修改：%1</source>
        <translation>The change to the configuration file cannot be recorded: %1</translation>
    </message>
</context>
<context>
    <name>ConfigFiles</name>
    <message>
        <source>此文件正在被编辑，不能再打开!</source>
        <translation>This file is being edited elsewhere and cannot be opened again!</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>ConfigNames</name>
    <message>
        <source>文件名称不能包含 / \ 或控制字符，也不能是 . 或 ..！</source>
        <translation>A file name cannot contain / \ or control characters, and cannot be . or ..!</translation>
    </message>
    <message>
        <source>“%1”是程序自用的名称，请换一个名称！</source>
        <translation>“%1” is a name the program uses itself. Please choose another name!</translation>
    </message>
</context>
<context>
    <name>ContinuousLearning</name>
    <message>
        <source>呼叫器键值个数不能大于9，请重新选择！</source>
        <translation>A caller has at most 9 keys. Please choose again!</translation>
    </message>
    <message>
        <source>呼叫器键值个数应为1～9，请重新选择！</source>
        <translation>A caller has 1 to 9 keys. Please choose again!</translation>
    </message>
    <message>
        <source>名称“%1”须以数字结尾</source>
        <translation>The name &quot;%1&quot; must end in a digit</translation>
    </message>
    <message>
        <source>名称“%1”：%2</source>
        <translation>Name &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>设备未连接，请连接设备！</source>
        <translation>The device is not connected. Please connect it!</translation>
    </message>
    <message>
        <source>已登记键值 %1</source>
        <translation>registered keys %1</translation>
    </message>
    <message>
        <source>名称 %1</source>
        <translation>name %1</translation>
    </message>
    <message>
        <source>键值 %1：此呼叫器键值号已登记！</source>
        <translation>key %1: this caller key is already registered!</translation>
    </message>
    <message>
        <source>呼叫器 %1  %2</source>
        <translation>Caller %1  %2</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>CorrespondenceSetter</name>
    <message>
        <source>无法为此行分配语音文件编号（编号为负数），请先为其上方的行设置语音文件名称！</source>
        <translation>Cannot give this row a voice file number (it would be negative). Please set the voice file names of the rows above it first!</translation>
    </message>
</context>
<context>
    <name>CreateDialogLogic</name>
    <message>
        <source>打开语音主机文件</source>
        <translation>Open Voice Host File</translation>
    </message>
    <message>
        <source>新建语音主机文件</source>
        <translation>New Voice Host File</translation>
    </message>
    <message>
        <source>无法找到数据库文件</source>
        <translation>Cannot find the database file</translation>
    </message>
    <message>
        <source>请填写文件名称再进行操作！</source>
        <translation>Please enter a file name first!</translation>
    </message>
    <message>
        <source>所起的文件名已存在，请重新设置！</source>
        <translation>A file of this name already exists. Please choose another name!</translation>
    </message>
    <message>
        <source>要打开的文件在 已存在文件 列表中不存在，请核对后再打开！</source>
        <translation>The file to open is not in the list of existing files. Please check the name!</translation>
    </message>
</context>
<context>
    <name>CurrentFile</name>
    <message>
        <source>Lumaro1.0版</source>
        <translation>Lumaro 1.0</translation>
    </message>
</context>
<context>
    <name>FileDrop</name>
    <message>
        <source>只能放入本机上的文件</source>
        <translation>Only files on this computer can be dropped</translation>
    </message>
    <message>
        <source>一次只能放入一个文件</source>
        <translation>Drop one file at a time</translation>
    </message>
    <message>
        <source>不是文件：%1</source>
        <translation>Not a file: %1</translation>
    </message>
    <message>
        <source>语音文件只能是 MP3 文件：%1</source>
        <translation>A voice file must be an MP3 file: %1</translation>
    </message>
    <message>
        <source>请把 MP3 文件放到一个语音文件按钮上</source>
        <translation>Drop an MP3 file on one of the voice file buttons</translation>
    </message>
    <message>
        <source>不能放入此类文件：%1</source>
        <translation>This kind of file cannot be dropped here: %1</translation>
    </message>
</context>
<context>
    <name>FrequencySearch</name>
    <message>
        <source>设备未连接，请连接设备！</source>
        <translation>The device is not connected. Please connect it!</translation>
    </message>
    <message>
        <source>失败1</source>
        <translation>Failure 1</translation>
    </message>
    <message>
        <source>读:</source>
        <translation>Read:</translation>
    </message>
    <message>
        <source>接收数据有误！</source>
        <translation>The data received is wrong!</translation>
    </message>
</context>
<context>
    <name>GridRules</name>
    <message>
        <source>显示内容</source>
        <translation>Display Text</translation>
    </message>
    <message>
        <source>最多可以输入四个字符(字符为A～Z,0～9,空格的组合)!!</source>
        <translation>Enter at most four characters (A-Z, 0-9 and spaces)!!</translation>
    </message>
    <message>
        <source>键值&quot;%1&quot;应为1位十六进制数字（0到9或A到F）</source>
        <translation>key &quot;%1&quot; must be one hexadecimal digit (0 to 9 or A to F)</translation>
    </message>
</context>
<context>
    <name>HostBackup</name>
    <message>
        <source>无法删除旧的主机备份 %1</source>
        <translation>Cannot delete the old host backup %1</translation>
    </message>
    <message>
        <source>备份主机数据失败：%1
是否不备份，继续操作？</source>
        <translation>Backing up the host data failed: %1
Continue without a backup?</translation>
    </message>
    <message>
        <source>主机数据已备份到 %1</source>
        <translation>Host data backed up to %1</translation>
    </message>
    <message>
        <source>备份主机数据</source>
        <translation>Back Up Host Data</translation>
    </message>
    <message>
        <source>%1  （主机没有序列号）</source>
        <translation>%1  (host without a serial)</translation>
    </message>
    <message>
        <source>%1  （主机序列号 %2）</source>
        <translation>%1  (host serial %2)</translation>
    </message>
</context>
<context>
    <name>HostChoice</name>
    <message>
        <source>（无序列号）</source>
        <translation>(no serial)</translation>
    </message>
    <message>
        <source>序列号 %1  节点 %2</source>
        <translation>serial %1  node %2</translation>
    </message>
    <message>
        <source>连接了 %1 台主机，请指定其中一台：</source>
        <translation>%1 hosts are attached; name one of them:</translation>
    </message>
    <message>
        <source>没有找到主机 %1。已连接的主机（序列号相同或没有序列号的主机以节点指定）：</source>
        <translation>Host %1 was not found. Attached hosts (a host without a serial, or sharing it with another, is named by its node):</translation>
    </message>
</context>
<context>
    <name>HostCommands</name>
    <message>
        <source>配置文件 %1 中没有设置了类型的行，没有可下发的数据。</source>
        <translation>Configuration file %1 has no row with a type set; there is nothing to send.</translation>
    </message>
    <message>
        <source>确定要删除此主机中已设置好的对应表?</source>
        <translation>Delete the correspondence table set up in this host?</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>HostComparison</name>
    <message>
        <source>与主机比较</source>
        <translation>Compare with Host</translation>
    </message>
</context>
<context>
    <name>HostLink</name>
    <message>
        <source>无法打开通信端口</source>
        <translation>Cannot open the communication port</translation>
    </message>
    <message>
        <source>设备 %1 的报告长度（输入 %2 字节，输出 %3 字节）超出 65 字节的报告缓冲区，不予连接</source>
        <translation>The reports of device %1 (input %2 bytes, output %3 bytes) exceed the 65-byte report buffer; not connecting</translation>
    </message>
    <message>
        <source>列举HID设备完毕！<byte value="xd"/>
</source>
        <translation>Finished listing HID devices!<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>从设备读取数据超时，无法读取</source>
        <translation>Timed out reading from the device; nothing read</translation>
    </message>
    <message>
        <source>其他错误</source>
        <translation>Other error</translation>
    </message>
    <message>
        <source>读:</source>
        <translation>Read:</translation>
    </message>
    <message>
        <source>向设备写数据超时，无法写入</source>
        <translation>Timed out writing to the device; nothing written</translation>
    </message>
    <message>
        <source>写:</source>
        <translation>Write:</translation>
    </message>
    <message>
        <source>设备 %1 无法打开：%2</source>
        <translation>Device %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>没有权限访问设备 %1。
udev 规则 %2 已安装，请让 udev 重新读取规则，然后重新插入主机：
sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger</source>
        <translation>No permission to access device %1.
The udev rule %2 is installed. Have udev read its rules again, then unplug the host and plug it in again:
sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger</translation>
    </message>
    <message>
        <source>没有权限访问设备 %1。
请安装随程序提供的 udev 规则 %2，然后重新插入主机：
sudo install -m 644 %2 /etc/udev/rules.d/
sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger</source>
        <translation>No permission to access device %1.
Please install the udev rule %2 that comes with the program, then unplug the host and plug it in again:
sudo install -m 644 %2 /etc/udev/rules.d/
sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger</translation>
    </message>
</context>
<context>
    <name>HostMaintenance</name>
    <message>
        <source>没有选择升级程序文件，未发送任何数据！</source>
        <translation>No firmware file chosen; nothing was sent!</translation>
    </message>
    <message>
        <source>升级程序文件 %1 不是普通文件，未发送任何数据！</source>
        <translation>Firmware file %1 is not a regular file; nothing was sent!</translation>
    </message>
    <message>
        <source>无法打开升级程序文件 %1 ！</source>
        <translation>Cannot open firmware file %1!</translation>
    </message>
    <message>
        <source>升级程序文件 %1 太大：</source>
        <translation>Firmware file %1 is too large: </translation>
    </message>
    <message>
        <source>无法读取升级程序文件 %1 ！</source>
        <translation>Cannot read firmware file %1!</translation>
    </message>
    <message>
        <source>确定要升级主机程序吗？
文件：%1
大小：%2 字节
传送约需 %3 秒。</source>
        <translation>Upgrade the host&apos;s firmware?
File: %1
Size: %2 bytes
The transfer takes about %3 s.</translation>
    </message>
    <message>
        <source>升级程序</source>
        <translation>Upgrade Firmware</translation>
    </message>
    <message>
        <source>确定要删除此主机中已设置好的对应表?</source>
        <translation>Delete the correspondence table set up in this host?</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>确定要删除当前打开的 %1 文件吗?</source>
        <translation>Delete the open file %1 too?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>初始化主机失败！</source>
        <translation>Initializing the host failed!</translation>
    </message>
    <message>
        <source>成功初始化主机！</source>
        <translation>Host initialized!</translation>
    </message>
    <message>
        <source>无法删除文件 %1 的数据！</source>
        <translation>Cannot delete the data of file %1!</translation>
    </message>
    <message>
        <source>读取版本号失败！</source>
        <translation>Reading the version failed!</translation>
    </message>
</context>
<context>
    <name>HostSelection</name>
    <message>
        <source>已连接 %1 台主机，尚未选择</source>
        <translation>%1 hosts attached, none chosen</translation>
    </message>
    <message>
        <source>设备已连接：%1</source>
        <translation>Device connected: %1</translation>
    </message>
    <message>
        <source>%1（节点 %2）</source>
        <translation>%1 (node %2)</translation>
    </message>
    <message>
        <source>%1（无序列号）</source>
        <translation>%1 (no serial)</translation>
    </message>
    <message>
        <source>%1（序列号 %2 不唯一）</source>
        <translation>%1 (serial %2 not unique)</translation>
    </message>
</context>
<context>
    <name>HostTableFetch</name>
    <message>
        <source>主机没有应答</source>
        <translation>The host did not answer</translation>
    </message>
    <message>
        <source>主机的应答不完整</source>
        <translation>The host&apos;s answer was incomplete</translation>
    </message>
</context>
<context>
    <name>HostTransfer</name>
    <message>
        <source>停止后主机中的程序将不完整，主机可能无法正常工作，需要重新升级。确定要停止升级吗？</source>
        <translation>If you stop now, the host&apos;s firmware is incomplete: the host may not work until it is upgraded again. Stop the upgrade?</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>成功下发数据！</source>
        <translation>Data sent to the host!</translation>
    </message>
    <message>
        <source>下发数据失败！</source>
        <translation>Sending data to the host failed!</translation>
    </message>
    <message>
        <source>主机中的对应关系表可能不完整，请重新下载！</source>
        <translation>The correspondence table in the host may be incomplete. Please send it to the host again!</translation>
    </message>
</context>
<context>
    <name>LinkCommands</name>
    <message>
        <source>设备未连接，请连接设备！</source>
        <translation>The device is not connected. Please connect it!</translation>
    </message>
    <message>
        <source>失败1</source>
        <translation>Failure 1</translation>
    </message>
</context>
<context>
    <name>MissingVoiceList</name>
    <message>
        <source>错误语音对应项为:序号 %1,语音文件:%2</source>
        <translation>Missing voice of: row %1, voice file: %2</translation>
    </message>
    <message>
        <source>mp3文件路径及名称</source>
        <translation>MP3 file path and name</translation>
    </message>
    <message>
        <source>mp3文件的位置</source>
        <translation>Where the MP3 file is used</translation>
    </message>
</context>
<context>
    <name>ParameterFields</name>
    <message>
        <source>叮咚声播放</source>
        <translation>play a chime</translation>
    </message>
    <message>
        <source>MP3语音播放</source>
        <translation>play MP3 voices</translation>
    </message>
</context>
<context>
    <name>PreviewController</name>
    <message>
        <source>语音文件(*.mp3)</source>
        <translation>Voice files (*.mp3)</translation>
    </message>
</context>
<context>
    <name>ProgramLanguage</name>
    <message>
        <source>语言的更改在程序重新启动后生效。</source>
        <translation>The new language takes effect when the program is started again.</translation>
    </message>
</context>
<context>
    <name>QtPrompter</name>
    <message>
        <source>是(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>RecentFileOpening</name>
    <message>
        <source>“%1”已不存在，已从最近打开中移除</source>
        <translation>“%1” no longer exists and was removed from Recent Files</translation>
    </message>
</context>
<context>
    <name>RelationStore</name>
    <message>
        <source>数据库文件为只读</source>
        <translation>the database file is read-only</translation>
    </message>
    <message>
        <source>数据库正被另一个程序使用</source>
        <translation>the database is in use by another program</translation>
    </message>
    <message>
        <source>数据库文件已损坏</source>
        <translation>the database file is damaged</translation>
    </message>
    <message>
        <source>数据库没有打开</source>
        <translation>the database is not open</translation>
    </message>
    <message>
        <source>数据库写入失败（%1），没有保存任何更改！</source>
        <translation>Writing the database failed (%1); no change was saved!</translation>
    </message>
    <message>
        <source>无法找到mdb数据库文件，请确认后再进行操作！</source>
        <translation>Cannot find the database file. Please check it and try again!</translation>
    </message>
</context>
<context>
    <name>RowFieldRules</name>
    <message>
        <source>%1&quot;%2&quot;含有控制字符</source>
        <translation>%1 &quot;%2&quot; holds a control character</translation>
    </message>
    <message>
        <source>%1的路径&quot;%2&quot;含有控制字符</source>
        <translation>the path of %1 &quot;%2&quot; holds a control character</translation>
    </message>
    <message>
        <source>%1的路径&quot;%2&quot;含有无法用作文件名的字符</source>
        <translation>the path of %1 &quot;%2&quot; holds a character no file name can hold</translation>
    </message>
    <message>
        <source>%1的路径超过%2个字节</source>
        <translation>the path of %1 is longer than %2 bytes</translation>
    </message>
    <message>
        <source>显示内容</source>
        <translation>display text</translation>
    </message>
    <message>
        <source>取消%1</source>
        <translation>cancel %1</translation>
    </message>
    <message>
        <source>语音目录&quot;%1&quot;应为VAVOR_加两位数字，如VAVOR_00</source>
        <translation>voice folder &quot;%1&quot; should be VAVOR_ and two digits, such as VAVOR_00</translation>
    </message>
    <message>
        <source>语音文件&quot;%1&quot;应为三位数字加.mp3，如001.mp3</source>
        <translation>voice file &quot;%1&quot; should be three digits and .mp3, such as 001.mp3</translation>
    </message>
</context>
<context>
    <name>SelectedRowsSetter</name>
    <message>
        <source>名称“%1”须以数字结尾</source>
        <translation>The name &quot;%1&quot; must end in a digit</translation>
    </message>
    <message>
        <source>名称“%1”：%2</source>
        <translation>Name &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>语音文件写入失败：%1（无法保留原文件）</source>
        <translation>Writing the voice file failed: %1 (the file it replaces could not be kept)</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>语音文件写入失败：%1</source>
        <translation>Writing the voice file failed: %1</translation>
    </message>
</context>
<context>
    <name>SerialNumbers</name>
    <message>
        <source>写串号成功！</source>
        <translation>Serial number written!</translation>
    </message>
    <message>
        <source>写串号失败！</source>
        <translation>Writing the serial number failed!</translation>
    </message>
    <message>
        <source>读串号失败！</source>
        <translation>Reading the serial number failed!</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>设置文件 %1 无法写入（%2），设置没有保存！</source>
        <translation>Settings file %1 cannot be written (%2); the settings were not saved!</translation>
    </message>
</context>
<context>
    <name>SimCommands</name>
    <message>
        <source>故障种类（sim fault KIND[=N]）：</source>
        <translation>fault kinds (sim fault KIND[=N]):</translation>
    </message>
</context>
<context>
    <name>SiteArchive</name>
    <message>
        <source>配置包已损坏，无法读取：%1</source>
        <translation>The site archive is damaged and cannot be read: %1</translation>
    </message>
    <message>
        <source>文件是空的</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>配置包中的条目太多（%1 个，最多 %2 个），拒绝打开。</source>
        <translation>The site archive has too many entries (%1, at most %2) and is refused.</translation>
    </message>
    <message>
        <source>配置包中的条目“%1”指向配置包以外的位置，拒绝打开。</source>
        <translation>The site archive&apos;s entry &quot;%1&quot; points outside the archive; the archive is refused.</translation>
    </message>
    <message>
        <source>配置包中的条目“%1”是链接或特殊文件，拒绝打开。</source>
        <translation>The site archive&apos;s entry &quot;%1&quot; is a link or a special file; the archive is refused.</translation>
    </message>
    <message>
        <source>配置包中有不认识的条目“%1”，拒绝打开。</source>
        <translation>The site archive holds an unknown entry &quot;%1&quot;; the archive is refused.</translation>
    </message>
    <message>
        <source>配置包中的条目“%1”出现了不止一次，拒绝打开。</source>
        <translation>The site archive&apos;s entry &quot;%1&quot; appears more than once; the archive is refused.</translation>
    </message>
    <message>
        <source>配置包中的条目“%1”太大（%2 字节），拒绝打开。</source>
        <translation>The site archive&apos;s entry &quot;%1&quot; is too large (%2 bytes); the archive is refused.</translation>
    </message>
    <message>
        <source>配置包解压后超过 %1 字节，拒绝打开。</source>
        <translation>The site archive unpacks to more than %1 bytes and is refused.</translation>
    </message>
    <message>
        <source>配置包中的条目“%1”无法读取：%2</source>
        <translation>The site archive&apos;s entry &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>配置包中的条目“%1”已损坏：%2</source>
        <translation>The site archive&apos;s entry &quot;%1&quot; is damaged: %2</translation>
    </message>
    <message>
        <source>配置包缺少条目“%1”，拒绝打开。</source>
        <translation>The site archive lacks the entry &quot;%1&quot; and is refused.</translation>
    </message>
    <message>
        <source>配置包的清单不是本程序写的格式，拒绝打开。</source>
        <translation>The site archive&apos;s manifest is not in this program&apos;s format; the archive is refused.</translation>
    </message>
    <message>
        <source>配置包中的条目“%1”与清单不符，拒绝打开。</source>
        <translation>The site archive&apos;s entry &quot;%1&quot; does not match the manifest; the archive is refused.</translation>
    </message>
    <message>
        <source>配置包(*.zip);;所有文件(*)</source>
        <translation>Site archives (*.zip);;All files (*)</translation>
    </message>
</context>
<context>
    <name>SitePacking</name>
    <message>
        <source>打开配置包失败</source>
        <translation>Opening the site archive failed</translation>
    </message>
    <message>
        <source>配置包中的文件无法写入 %1：%2</source>
        <translation>The files of the site archive cannot be written to %1: %2</translation>
    </message>
    <message>
        <source>配置包中的文件无法放到 %1。</source>
        <translation>The files of the site archive cannot be put into %1.</translation>
    </message>
    <message>
        <source>以下语音文件不存在或无法读取，配置包没有写入：
%1</source>
        <translation>These voice files are missing or cannot be read; the site archive was not written:
%1</translation>
    </message>
    <message>
        <source>语音文件 %1 无法读取，配置包没有写入。</source>
        <translation>Voice file %1 cannot be read; the site archive was not written.</translation>
    </message>
    <message>
        <source>配置包无法生成：%1</source>
        <translation>The site archive cannot be made: %1</translation>
    </message>
    <message>
        <source>配置包写入失败：%1（%2）</source>
        <translation>Writing the site archive failed: %1 (%2)</translation>
    </message>
    <message>
        <source>配置包已写入 %1</source>
        <translation>Site archive written to %1</translation>
    </message>
    <message>
        <source>配置包 %1 不存在、无法读取或太大。</source>
        <translation>Site archive %1 does not exist, cannot be read or is too large.</translation>
    </message>
    <message>
        <source>语音文件 %1 不在配置包中，配置包与清单不符。</source>
        <translation>Voice file %1 is not in the site archive; the archive does not match its manifest.</translation>
    </message>
    <message>
        <source>请先新建或打开一个配置文件再打包！</source>
        <translation>Create or open a configuration file before packing it!</translation>
    </message>
</context>
<context>
    <name>SiteSheet</name>
    <message>
        <source>主机参数：音量 %1，自动取消时间 %2 秒，轮显条数 %3，停留时间 %4 秒，%5</source>
        <translation>Host parameters: volume %1, auto-cancel time %2 s, calls in rotation %3, display time %4 s, %5</translation>
    </message>
    <message>
        <source>键%1</source>
        <translation>Key %1</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>取消 %1</source>
        <translation>cancels %1</translation>
    </message>
    <message>
        <source>语音 %1</source>
        <translation>voice %1</translation>
    </message>
    <message>
        <source>呼叫器对照表：%1</source>
        <translation>Caller Sheet: %1</translation>
    </message>
    <message>
        <source>日期：%1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>%1. 特征码 %2：%3</source>
        <translation>%1. Code %2: %3</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>呼叫器 %1 个，键值 %2 个</source>
        <translation>%1 callers, %2 keys</translation>
    </message>
    <message>
        <source>第 %1 页，共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>%1. 特征码 %2（续）</source>
        <translation>%1. Code %2 (continued)</translation>
    </message>
</context>
<context>
    <name>SiteSheetExport</name>
    <message>
        <source>无法生成 PDF：没有可用的图形平台（需要 Qt 的 offscreen 插件），未写入任何文件。</source>
        <translation>Cannot create the PDF: no graphics platform is available (Qt&apos;s offscreen plugin is needed); no file was written.</translation>
    </message>
    <message>
        <source>对照表写入失败：%1（%2）</source>
        <translation>Writing the caller sheet failed: %1 (%2)</translation>
    </message>
    <message>
        <source>对照表已保存到 %1</source>
        <translation>Caller sheet saved to %1</translation>
    </message>
    <message>
        <source>请先新建或打开一个配置文件再打印对照表！</source>
        <translation>Please create or open a configuration file before printing a caller sheet!</translation>
    </message>
    <message>
        <source>PDF 文件(*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
</context>
<context>
    <name>SqlCipherDatabase</name>
    <message>
        <source>%1 不是普通文件（而是管道、设备或套接字）</source>
        <translation>%1 is not a regular file (but a pipe, a device or a socket)</translation>
    </message>
</context>
<context>
    <name>SupportLog</name>
    <message>
        <source>Zarvo 通信记录</source>
        <translation>Zarvo Communication Log</translation>
    </message>
    <message>
        <source>版本：%1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>日期：%1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>主机：已连接</source>
        <translation>Host: connected</translation>
    </message>
    <message>
        <source>  设备节点：%1</source>
        <translation>  Device node: %1</translation>
    </message>
    <message>
        <source>  厂商 ID：%1</source>
        <translation>  Vendor ID: %1</translation>
    </message>
    <message>
        <source>  产品 ID：%1</source>
        <translation>  Product ID: %1</translation>
    </message>
    <message>
        <source>  版本号：%1</source>
        <translation>  Release: %1</translation>
    </message>
    <message>
        <source>  制造商：%1</source>
        <translation>  Manufacturer: %1</translation>
    </message>
    <message>
        <source>  产品：%1</source>
        <translation>  Product: %1</translation>
    </message>
    <message>
        <source>  报告长度：输入 %1 字节，输出 %2 字节</source>
        <translation>  Report length: input %1 bytes, output %2 bytes</translation>
    </message>
    <message>
        <source>主机：未连接</source>
        <translation>Host: not connected</translation>
    </message>
    <message>
        <source>测试数据：</source>
        <translation>Test data:</translation>
    </message>
    <message>
        <source>通信记录写入失败：%1（%2）</source>
        <translation>Writing the communication log failed: %1 (%2)</translation>
    </message>
    <message>
        <source>通信记录已保存：%1</source>
        <translation>Communication log saved: %1</translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
</context>
<context>
    <name>TableChange</name>
    <message>
        <source>语音文件写入失败：%1（%2）</source>
        <translation>Writing the voice file failed: %1 (%2)</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>TableChangeCommands</name>
    <message>
        <source>设置对应关系</source>
        <translation>Set Row</translation>
    </message>
    <message>
        <source>获取特征码</source>
        <translation>Learn Code</translation>
    </message>
    <message>
        <source>连续登记呼叫器</source>
        <translation>Learn Callers Continuously</translation>
    </message>
    <message>
        <source>删除选中呼叫器</source>
        <translation>Delete Selected Caller</translation>
    </message>
    <message>
        <source>删除全部呼叫器</source>
        <translation>Delete All Callers</translation>
    </message>
    <message>
        <source>保存表格中的修改</source>
        <translation>Save Table Changes</translation>
    </message>
    <message numerus="yes">
        <source>设置所选行 (%n 行)</source>
        <translation>
            <numerusform>Set Selected Rows (%n row)</numerusform>
            <numerusform>Set Selected Rows (%n rows)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TableCheck</name>
    <message>
        <source>%1&quot;%2&quot;含有无法下发的字符</source>
        <translation>%1 &quot;%2&quot; has characters the host cannot take</translation>
    </message>
    <message>
        <source>%1&quot;%2&quot;超过4个字节</source>
        <translation>%1 &quot;%2&quot; is longer than 4 bytes</translation>
    </message>
    <message>
        <source>%1&quot;%2&quot;少于3个字节</source>
        <translation>%1 &quot;%2&quot; is shorter than 3 bytes</translation>
    </message>
    <message>
        <source>显示内容</source>
        <translation>display text</translation>
    </message>
    <message>
        <source>显示方式&quot;%1&quot;无效</source>
        <translation>display mode &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <source>取消%1</source>
        <translation>cancel %1</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>error</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>第%1行 特征码 %2 %3：%4</source>
        <translation>Row %1, code %2, %3: %4</translation>
    </message>
    <message>
        <source>错误 %1 个，警告 %2 个</source>
        <translation>%1 errors, %2 warnings</translation>
    </message>
    <message>
        <source>没有设置类型，下发时不发送此行</source>
        <translation>no type set; this row is not sent to the host</translation>
    </message>
    <message>
        <source>特征码&quot;%1&quot;应为5位十六进制数字</source>
        <translation>code &quot;%1&quot; must be 5 hexadecimal digits</translation>
    </message>
    <message>
        <source>与第%1行的特征码重复</source>
        <translation>the code is the same as in row %1</translation>
    </message>
    <message>
        <source>类型&quot;%1&quot;无效</source>
        <translation>type &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <source>呼叫行没有显示内容，下发时不发送此行</source>
        <translation>call row without display text; this row is not sent to the host</translation>
    </message>
    <message>
        <source>对应关系表中有错误，未下发任何数据：</source>
        <translation>The correspondence table has errors; nothing was sent to the host:</translation>
    </message>
    <message>
        <source>以下行不会下发到主机：</source>
        <translation>These rows will not be sent to the host:</translation>
    </message>
    <message>
        <source>检查对应关系表</source>
        <translation>Check Correspondence Table</translation>
    </message>
    <message>
        <source>语音文件%1不存在</source>
        <translation>voice file %1 does not exist</translation>
    </message>
    <message>
        <source>语音文件%1为空</source>
        <translation>voice file %1 is empty</translation>
    </message>
    <message>
        <source>取消%1&quot;%2&quot;不是任何呼叫行的显示内容</source>
        <translation>cancel %1 &quot;%2&quot; is the display text of no call row</translation>
    </message>
</context>
<context>
    <name>TableCommands</name>
    <message>
        <source>第 %1 行不存在。</source>
        <translation>Row %1 does not exist.</translation>
    </message>
    <message>
        <source>特征码 %1 不在此文件中。</source>
        <translation>Code %1 is not in this file.</translation>
    </message>
    <message>
        <source>共登记 %1 个呼叫器</source>
        <translation>%1 callers registered in all</translation>
    </message>
</context>
<context>
    <name>TableCsv</name>
    <message>
        <source>引号没有结束</source>
        <translation>unterminated quote</translation>
    </message>
    <message>
        <source>特征码&quot;%1&quot;是科学计数法，原来的特征码已无法恢复</source>
        <translation>code &quot;%1&quot; is in scientific notation; the digits it stood for cannot be recovered</translation>
    </message>
    <message>
        <source>文件中没有标题行</source>
        <translation>the file has no heading row</translation>
    </message>
    <message>
        <source>标题行应为：%1</source>
        <translation>the heading row must be: %1</translation>
    </message>
    <message>
        <source>应有%1列，实有%2列</source>
        <translation>%1 columns expected, %2 found</translation>
    </message>
    <message>
        <source>含有不是UTF-8编码的字节</source>
        <translation>holds bytes that are not UTF-8</translation>
    </message>
    <message>
        <source>含有不是UTF-8或GB18030编码的字节</source>
        <translation>holds bytes that are neither UTF-8 nor GB18030</translation>
    </message>
    <message>
        <source>特征码&quot;%1&quot;不足5位，可能已被表格软件改成了数字：请重新导出表格，并在表格软件中让特征码列保持为文本</source>
        <translation>code &quot;%1&quot; has fewer than 5 digits; a spreadsheet may have turned it into a number: export the table again and keep the code column as text in the spreadsheet</translation>
    </message>
</context>
<context>
    <name>TableDiff</name>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>自动销号时间</source>
        <translation>Auto-cancel time</translation>
    </message>
    <message>
        <source>循环显示个数</source>
        <translation>Calls in rotation</translation>
    </message>
    <message>
        <source>停留时间</source>
        <translation>Display time</translation>
    </message>
    <message>
        <source>播放方式</source>
        <translation>Play mode</translation>
    </message>
    <message>
        <source>新增 特征码 %1：%2</source>
        <translation>Added code %1: %2</translation>
    </message>
    <message>
        <source>删除 特征码 %1：%2</source>
        <translation>Removed code %1: %2</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; → &quot;%3&quot;</source>
        <translation>%1 &quot;%2&quot; → &quot;%3&quot;</translation>
    </message>
    <message>
        <source>修改 特征码 %1：%2</source>
        <translation>Changed code %1: %2</translation>
    </message>
    <message>
        <source>参数 %1：%2 → %3</source>
        <translation>Parameter %1: %2 → %3</translation>
    </message>
    <message>
        <source>与主机相同</source>
        <translation>Same as the host</translation>
    </message>
    <message>
        <source>新增 %1 条，删除 %2 条，修改 %3 条，参数 %4 项</source>
        <translation>%1 added, %2 removed, %3 changed, %4 parameters changed</translation>
    </message>
</context>
<context>
    <name>TableExport</name>
    <message>
        <source>表格文件写入失败：%1（%2）</source>
        <translation>Writing the table file failed: %1 (%2)</translation>
    </message>
    <message>
        <source>请先新建或打开一个配置文件再导出表格！</source>
        <translation>Please create or open a configuration file before exporting a table!</translation>
    </message>
    <message>
        <source>表格已导出到 %1</source>
        <translation>Table exported to %1</translation>
    </message>
</context>
<context>
    <name>TableFile</name>
    <message>
        <source>第%1行：%2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>特征码&quot;%1&quot;应为5位十六进制数字</source>
        <translation>code &quot;%1&quot; must be 5 hexadecimal digits</translation>
    </message>
    <message>
        <source>特征码%1的键值%2重复</source>
        <translation>code %1 has key %2 twice</translation>
    </message>
    <message>
        <source>类型&quot;%1&quot;无效</source>
        <translation>type &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <source>显示内容&quot;%1&quot;：%2</source>
        <translation>display text &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>显示方式&quot;%1&quot;无效</source>
        <translation>display mode &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <source>取消%1&quot;%2&quot;：%3</source>
        <translation>cancel %1 &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>%1不是普通文件</source>
        <translation>%1 is not a regular file</translation>
    </message>
    <message>
        <source>无法打开文件%1</source>
        <translation>cannot open file %1</translation>
    </message>
    <message>
        <source>文件%1太大</source>
        <translation>file %1 is too large</translation>
    </message>
    <message>
        <source>无法读取文件%1</source>
        <translation>cannot read file %1</translation>
    </message>
    <message>
        <source>表格文件(*.csv *.json);;CSV文件(*.csv);;JSON文件(*.json);;所有文件(*)</source>
        <translation>Table files (*.csv *.json);;CSV files (*.csv);;JSON files (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>无法导入%1：只能读取.csv（CSV）和.json（JSON）格式的表格文件</source>
        <translation>Cannot import %1: only .csv (CSV) and .json (JSON) table files are read</translation>
    </message>
    <message>
        <source>无法导出到%1：表格只能导出为.csv（CSV）或.json（JSON）格式</source>
        <translation>Cannot export to %1: a table is exported only as .csv (CSV) or .json (JSON)</translation>
    </message>
</context>
<context>
    <name>TableImport</name>
    <message>
        <source>表格导入成功！</source>
        <translation>Table imported!</translation>
    </message>
    <message>
        <source>是否按表格中的语音路径生成语音文件？</source>
        <translation>Build the voice files from the voice paths in the table?</translation>
    </message>
    <message>
        <source>是否用文件中的系统参数替换当前的系统参数？</source>
        <translation>Replace the current system parameters with those in the file?</translation>
    </message>
    <message>
        <source>导入失败</source>
        <translation>Import Failed</translation>
    </message>
    <message>
        <source>表格已导入，但有些语音文件或系统参数没有写入，原因见上。</source>
        <translation>The table was imported, but some voice files or the system parameters were not written; the causes are above.</translation>
    </message>
    <message>
        <source>文件在导入时被改动，没有导入任何行。</source>
        <translation>The file changed while it was imported; no row was imported.</translation>
    </message>
</context>
<context>
    <name>TableJson</name>
    <message>
        <source>JSON格式错误：%1</source>
        <translation>JSON format error: %1</translation>
    </message>
    <message>
        <source>不是Zarvo表格文件(format应为&quot;%1&quot;)</source>
        <translation>not a Zarvo table file (format must be &quot;%1&quot;)</translation>
    </message>
    <message>
        <source>不支持的版本：%1</source>
        <translation>unsupported version: %1</translation>
    </message>
    <message>
        <source>parameters应为对象</source>
        <translation>parameters must be an object</translation>
    </message>
    <message>
        <source>参数%1应为%2到%3之间的整数</source>
        <translation>parameter %1 must be a whole number from %2 to %3</translation>
    </message>
    <message>
        <source>缺少rows数组</source>
        <translation>the rows array is missing</translation>
    </message>
    <message>
        <source>记录应为对象</source>
        <translation>a record must be an object</translation>
    </message>
    <message>
        <source>%1应为字符串</source>
        <translation>%1 must be a string</translation>
    </message>
    <message>
        <source>%1应为%2个字符串</source>
        <translation>%1 must be %2 strings</translation>
    </message>
</context>
<context>
    <name>TableRecord</name>
    <message>
        <source>特征码 %1 的%2，无法下发数据！</source>
        <translation>Code %1: %2; the data cannot be sent!</translation>
    </message>
    <message>
        <source>特征码 %1 不是六位十六进制数，无法下发数据！</source>
        <translation>Code %1 is not six hexadecimal digits; the data cannot be sent!</translation>
    </message>
    <message>
        <source>显示内容含有无法下发的字符</source>
        <translation>the display text has characters the host cannot take</translation>
    </message>
    <message>
        <source>显示内容&quot;%1&quot;少于3个字节</source>
        <translation>the display text &quot;%1&quot; is shorter than 3 bytes</translation>
    </message>
    <message>
        <source>语音目录含有无法下发的字符</source>
        <translation>the voice folder has characters the host cannot take</translation>
    </message>
    <message>
        <source>语音目录&quot;%1&quot;少于7个字符</source>
        <translation>the voice folder &quot;%1&quot; is shorter than 7 characters</translation>
    </message>
    <message>
        <source>语音文件含有无法下发的字符</source>
        <translation>the voice file has characters the host cannot take</translation>
    </message>
    <message>
        <source>语音文件&quot;%1&quot;少于2个字符</source>
        <translation>the voice file &quot;%1&quot; is shorter than 2 characters</translation>
    </message>
    <message>
        <source>取消%1含有无法下发的字符</source>
        <translation>cancel %1 has characters the host cannot take</translation>
    </message>
    <message>
        <source>取消%1&quot;%2&quot;少于3个字节</source>
        <translation>cancel %1 &quot;%2&quot; is shorter than 3 bytes</translation>
    </message>
</context>
<context>
    <name>Transact</name>
    <message>
        <source>设备未连接，请连接设备！</source>
        <translation>The device is not connected. Please connect it!</translation>
    </message>
    <message>
        <source>失败1</source>
        <translation>Failure 1</translation>
    </message>
    <message>
        <source>读取数据失败，请重新发送！</source>
        <translation>Reading data failed. Please send again!</translation>
    </message>
    <message>
        <source>失败2</source>
        <translation>Failure 2</translation>
    </message>
    <message>
        <source>发送数据失败，请重新发送！</source>
        <translation>Sending data failed. Please send again!</translation>
    </message>
    <message>
        <source>发送失败3</source>
        <translation>Send Failure 3</translation>
    </message>
    <message>
        <source>数据发送成功！</source>
        <translation>Data sent!</translation>
    </message>
    <message>
        <source>发送成功</source>
        <translation>Sent</translation>
    </message>
</context>
<context>
    <name>TransferStatus</name>
    <message>
        <source>下载备份数据</source>
        <translation>Write Table to Host</translation>
    </message>
    <message>
        <source>上传备份数据</source>
        <translation>Read Table from Host</translation>
    </message>
    <message>
        <source>升级程序</source>
        <translation>Upgrade Firmware</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>received</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>sent</translation>
    </message>
    <message>
        <source>%1 %2%，已%3 %4/%5 帧</source>
        <translation>%1 %2%, %3 %4/%5 frames</translation>
    </message>
    <message>
        <source>，预计剩余 %1 秒</source>
        <translation>, about %1 s left</translation>
    </message>
    <message>
        <source>已取消：已%1 %2/%3 帧，未%1 %4 帧。</source>
        <translation>Cancelled: %1 %2/%3 frames, %4 frames not %1.</translation>
    </message>
    <message>
        <source>没有保存任何数据。</source>
        <translation> Nothing was saved.</translation>
    </message>
    <message>
        <source>设置所选行</source>
        <translation>Set Selected Rows</translation>
    </message>
    <message>
        <source>导出表格</source>
        <translation>Export Table</translation>
    </message>
    <message>
        <source>导入表格</source>
        <translation>Import Table</translation>
    </message>
    <message>
        <source>备份全部</source>
        <translation>Back Up All Files</translation>
    </message>
    <message>
        <source>恢复全部备份</source>
        <translation>Restore All Files from Backup</translation>
    </message>
    <message>
        <source>%1 %2%，已保存 %3/%4 行</source>
        <translation>%1 %2%, %3/%4 rows saved</translation>
    </message>
    <message>
        <source>%1 %2%，已设置 %3/%4 行</source>
        <translation>%1 %2%, %3/%4 rows set</translation>
    </message>
    <message>
        <source>已取消：%1 行中没有保存任何一行，语音文件保持原样。</source>
        <translation>Cancelled: none of the %1 rows was saved; the voice files are unchanged.</translation>
    </message>
    <message>
        <source>已取消：文件没有写入，原有文件保持不变。</source>
        <translation>Cancelled: the file was not written; the existing file is unchanged.</translation>
    </message>
    <message>
        <source>已取消：没有保存任何数据。</source>
        <translation>Cancelled: nothing was saved.</translation>
    </message>
</context>
<context>
    <name>UnstoredEdits</name>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>…行等共 %1</source>
        <translation>… (%1 rows in all)</translation>
    </message>
    <message>
        <source>表格中第 %1 行的修改尚未用“设置对应关系”保存。

是：先保存这些修改
否：放弃这些修改
取消：返回表格</source>
        <translation>The changes to row %1 of the table have not been stored with &quot;Set Row&quot;.

Yes: store these changes first
No: discard these changes
Cancel: back to the table</translation>
    </message>
</context>
<context>
    <name>VoiceFileBuilder</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>语音目录路径过长，无法创建：</source>
        <translation>The voice folder path is too long to create: </translation>
    </message>
    <message>
        <source>语音文件名称不正确：</source>
        <translation>The voice file name is not valid: </translation>
    </message>
    <message>
        <source>语音目录名称不正确：</source>
        <translation>The voice folder name is not valid: </translation>
    </message>
    <message>
        <source>无法创建语音目录：</source>
        <translation>Cannot create the voice folder: </translation>
    </message>
    <message>
        <source>语音文件写入失败：</source>
        <translation>Writing the voice file failed: </translation>
    </message>
    <message>
        <source>（</source>
        <translation> (</translation>
    </message>
    <message>
        <source>）</source>
        <translation>)</translation>
    </message>
    <message>
        <source>语音文件%1不存在或者路径不正确或者正在其他播放器中播放！</source>
        <translation>Voice file %1 does not exist, its path is wrong, or another player is playing it!</translation>
    </message>
    <message>
        <source>语音文件%1不是普通文件，不能读取！</source>
        <translation>Voice file %1 is not a regular file and cannot be read!</translation>
    </message>
    <message>
        <source>%1的文件%2不是MP3文件（其中没有MPEG音频帧），未存储任何数据！</source>
        <translation>The file %2 of %1 is not an MP3 file (it holds no MPEG audio frame); nothing was stored!</translation>
    </message>
</context>
<context>
    <name>WindowCommandLine</name>
    <message>
        <source>with --screenshot, the whole screen rather than the program&apos;s windows alone</source>
        <translation>with --screenshot, the whole screen rather than the program&apos;s windows alone</translation>
    </message>
</context>
<context>
    <name>Workspace</name>
    <message>
        <source>无法找到mdb数据库文件，请确认后再进行操作！</source>
        <translation>Cannot find the database file. Please check it and try again!</translation>
    </message>
    <message>
        <source>配置文件还在读取中（已读 %1%），请读完后再试。</source>
        <translation>The configuration file is still being read (%1% read). Please try again when it is read.</translation>
    </message>
</context>
<context>
    <name>WriteFailure</name>
    <message>
        <source>磁盘已满</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>文件系统为只读</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>该位置是一个文件夹</source>
        <translation>the location is a folder</translation>
    </message>
    <message>
        <source>原因不明</source>
        <translation>unknown cause</translation>
    </message>
</context>
<context>
    <name>ZvcExport</name>
    <message>
        <source>文件 %1 不是普通文件，不能读取！</source>
        <translation>File %1 is not a regular file and cannot be read!</translation>
    </message>
    <message>
        <source>无法读取文件 %1 ！</source>
        <translation>Cannot read file %1!</translation>
    </message>
    <message>
        <source>无法保存</source>
        <translation>Cannot Save</translation>
    </message>
    <message>
        <source>文件写入失败!</source>
        <translation>Writing the file failed!</translation>
    </message>
    <message>
        <source>文件保存成功！</source>
        <translation>File saved!</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Zarvo文件(*.zvc);;所有文件(*)</source>
        <translation>Zarvo files (*.zvc);;All files (*)</translation>
    </message>
</context>
<context>
    <name>zarvo::AboutDlg</name>
    <message>
        <source>关于 Zarvo</source>
        <translation>About Zarvo</translation>
    </message>
    <message>
        <source>Lumaro 无线语音呼叫系统</source>
        <translation>Lumaro Wireless Voice Call System</translation>
    </message>
    <message>
        <source>Zarvo语音主机设置软件 1.0版</source>
        <translation>Zarvo Voice Host Configuration 1.0</translation>
    </message>
    <message>
        <source>版权所有 (C) Lumaro</source>
        <translation>Copyright (C) Lumaro</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>zarvo::CBaseSetDlg</name>
    <message>
        <source>音量:</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>注:参数为(0～9).</source>
        <translation>Note: 0 to 9.</translation>
    </message>
    <message>
        <source>停留时间:</source>
        <translation>Display time:</translation>
    </message>
    <message>
        <source>注:参数为(1～254秒).</source>
        <translation>Note: 1 to 254 s.</translation>
    </message>
    <message>
        <source>自动销号时间:</source>
        <translation>Auto-cancel time:</translation>
    </message>
    <message>
        <source>注:参数为(0～1200秒).</source>
        <translation>Note: 0 to 1200 s.</translation>
    </message>
    <message>
        <source>循环显示个数:</source>
        <translation>Calls in rotation:</translation>
    </message>
    <message>
        <source>注:参数为(1～16个).</source>
        <translation>Note: 1 to 16.</translation>
    </message>
    <message>
        <source>系统参数设置</source>
        <translation>System Parameters</translation>
    </message>
    <message>
        <source>屏工作参数设置</source>
        <translation>Display Working Parameters</translation>
    </message>
    <message>
        <source>MP3语音播放</source>
        <translation>Play MP3 voices</translation>
    </message>
    <message>
        <source>叮咚声播放</source>
        <translation>Play a chime</translation>
    </message>
    <message>
        <source>显示时间:</source>
        <translation>Clock time:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>写入前备份主机数据</source>
        <translation>Back up the host data before writing</translation>
    </message>
</context>
<context>
    <name>zarvo::CCreateDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>文件名称:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>已存在的文件:</source>
        <translation>Existing files:</translation>
    </message>
</context>
<context>
    <name>zarvo::CErrorDlg</name>
    <message>
        <source>无法找到的语音文件列表</source>
        <translation>Voice Files Not Found</translation>
    </message>
</context>
<context>
    <name>zarvo::CProgressDlg</name>
    <message>
        <source>正在搜索频率........................................</source>
        <translation>Searching the frequency........................................</translation>
    </message>
    <message>
        <source>取消搜索</source>
        <translation>Cancel Search</translation>
    </message>
</context>
<context>
    <name>zarvo::CSearchDlg</name>
    <message>
        <source>搜索频率</source>
        <translation>Search Frequency</translation>
    </message>
    <message>
        <source>当前频道频率:</source>
        <translation>Channel frequency:</translation>
    </message>
    <message>
        <source>当前频道CDC编码:</source>
        <translation>Channel CDC code:</translation>
    </message>
    <message>
        <source>当前频道CTC编码:</source>
        <translation>Channel CTC code:</translation>
    </message>
    <message>
        <source>退出搜索</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>zarvo::CUpdateDlg</name>
    <message>
        <source>升级程序</source>
        <translation>Upgrade Firmware</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>升级程序路径:</source>
        <translation>Firmware file:</translation>
    </message>
    <message>
        <source>升级程序(*.bin)</source>
        <translation>Firmware (*.bin)</translation>
    </message>
</context>
<context>
    <name>zarvo::CZarvoDlg</name>
    <message>
        <source>操作正在进行，请等待它完成或按“取消”后再关闭窗口。</source>
        <translation>Work is in progress: wait for it to finish, or press “Cancel”, before closing the window.</translation>
    </message>
    <message>
        <source>正在与主机通信，要停止并关闭窗口吗？</source>
        <translation>Communicating with the host. Stop and close the window?</translation>
    </message>
</context>
<context>
    <name>zarvo::CommandToolBar</name>
    <message>
        <source>工具栏</source>
        <translation>Toolbar</translation>
    </message>
</context>
<context>
    <name>zarvo::ContinuousLearnDlg</name>
    <message>
        <source>已登记 %1 个呼叫器</source>
        <translation>%1 callers registered</translation>
    </message>
    <message>
        <source>连续登记呼叫器</source>
        <translation>Learn Callers Continuously</translation>
    </message>
    <message>
        <source>不命名；如 A01 或 101</source>
        <translation>No names; e.g. A01 or 101</translation>
    </message>
    <message>
        <source>呼叫器键值个数</source>
        <translation>Keys per caller</translation>
    </message>
    <message>
        <source>名称序列起始</source>
        <translation>First name of the series</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>zarvo::CorrespondenceTable</name>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>特征码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>键值</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>显示内容</source>
        <translation>Display Text</translation>
    </message>
    <message>
        <source>显示方式</source>
        <translation>Display Mode</translation>
    </message>
    <message>
        <source>语音目录</source>
        <translation>Voice Folder</translation>
    </message>
    <message>
        <source>语音文件</source>
        <translation>Voice File</translation>
    </message>
    <message>
        <source>取消1</source>
        <translation>Cancel 1</translation>
    </message>
    <message>
        <source>取消2</source>
        <translation>Cancel 2</translation>
    </message>
    <message>
        <source>取消3</source>
        <translation>Cancel 3</translation>
    </message>
    <message>
        <source>取消4</source>
        <translation>Cancel 4</translation>
    </message>
    <message>
        <source>取消5</source>
        <translation>Cancel 5</translation>
    </message>
</context>
<context>
    <name>zarvo::EditCommands</name>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>撤销	Ctrl+Z</source>
        <translation>Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>重做	Ctrl+Y</source>
        <translation>Redo	Ctrl+Y</translation>
    </message>
    <message>
        <source>查找…	Ctrl+F</source>
        <translation>Find…	Ctrl+F</translation>
    </message>
    <message>
        <source>撤销 %1	Ctrl+Z</source>
        <translation>Undo %1	Ctrl+Z</translation>
    </message>
    <message>
        <source>重做 %1	Ctrl+Y</source>
        <translation>Redo %1	Ctrl+Y</translation>
    </message>
</context>
<context>
    <name>zarvo::FaultKinds</name>
    <message>
        <source>解除所有故障；主机可再次打开，报告为 65 字节</source>
        <translation>disarm every fault; the host can be opened again, 65-byte reports</translation>
    </message>
    <message>
        <source>主机不作任何应答（请求仍会改变其状态）</source>
        <translation>the host answers nothing (requests still change its state)</translation>
    </message>
    <message>
        <source>从现在起第 N 个应答的校验和差 1</source>
        <translation>the Nth reply from now carries a checksum off by one</translation>
    </message>
    <message>
        <source>从现在起第 N 个应答以报告 ID 0x01 开头</source>
        <translation>the Nth reply from now starts with report ID 0x01</translation>
    </message>
    <message>
        <source>从现在起第 N 个应答标为由电脑发往主机</source>
        <translation>the Nth reply from now says it goes from the PC to the host</translation>
    </message>
    <message>
        <source>从现在起第 N 个应答的长度字节过大</source>
        <translation>the Nth reply from now has a length byte too large</translation>
    </message>
    <message>
        <source>接下来 N 个应答之前，各先送出一个其他命令的应答</source>
        <translation>before each of the next N answers, a reply of another command</translation>
    </message>
    <message>
        <source>主机再收到 N 个报告后立即消失</source>
        <translation>the host disappears right after taking N more reports</translation>
    </message>
    <message>
        <source>写入不能在时限内完成</source>
        <translation>writes do not complete within their time limit</translation>
    </message>
    <message>
        <source>下载或程序传送被拒绝（01），而非确认</source>
        <translation>a download or firmware transfer is refused (01) instead of acknowledged</translation>
    </message>
    <message>
        <source>打开主机失败，提示 &quot;Permission denied&quot;（缺少 udev 规则）</source>
        <translation>opening the host fails with &quot;Permission denied&quot; (no udev rule)</translation>
    </message>
    <message>
        <source>主机声明报告为 129 字节，而非 65 字节</source>
        <translation>the host announces 129-byte reports instead of 65</translation>
    </message>
    <message>
        <source>主机之外另列出 N 个其他 HID 设备（键盘、鼠标等）</source>
        <translation>N other HID devices (keyboards, mice...) are listed beside the host</translation>
    </message>
    <message>
        <source>列出一个与主机同厂商、产品 ID 不同的设备</source>
        <translation>a device of the host&apos;s vendor with another product ID is listed</translation>
    </message>
    <message>
        <source>主机在其他设备中列于第 N 位</source>
        <translation>the host is listed at position N among the other devices</translation>
    </message>
    <message>
        <source>把主机从 USB 口拔出</source>
        <translation>pull the host out of the USB port</translation>
    </message>
    <message>
        <source>把主机插回</source>
        <translation>put the host back in</translation>
    </message>
</context>
<context>
    <name>zarvo::FileCommands</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新建	Ctrl+N</source>
        <translation>New	Ctrl+N</translation>
    </message>
    <message>
        <source>打开	Ctrl+O</source>
        <translation>Open	Ctrl+O</translation>
    </message>
    <message>
        <source>保存 zvc 文件	Ctrl+S</source>
        <translation>Save zvc File	Ctrl+S</translation>
    </message>
    <message>
        <source>zvc 文件另存为…	Ctrl+Shift+S</source>
        <translation>Save zvc File As…	Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>导出表格…</source>
        <translation>Export Table…</translation>
    </message>
    <message>
        <source>导入表格…</source>
        <translation>Import Table…</translation>
    </message>
    <message>
        <source>打印对照表…</source>
        <translation>Print Caller Sheet…</translation>
    </message>
    <message>
        <source>管理配置文件…</source>
        <translation>Manage Configuration Files…</translation>
    </message>
    <message>
        <source>备份全部…</source>
        <translation>Back Up All Files…</translation>
    </message>
    <message>
        <source>恢复全部备份…</source>
        <translation>Restore All Files from Backup…</translation>
    </message>
    <message>
        <source>恢复主机备份…</source>
        <translation>Restore Host Backup…</translation>
    </message>
    <message>
        <source>退出	Ctrl+Q</source>
        <translation>Exit	Ctrl+Q</translation>
    </message>
    <message>
        <source>是否用打印机打印对照表？选择“否”则保存为 PDF 文件。</source>
        <translation>Print the caller sheet on a printer? Choose &quot;No&quot; to save it as a PDF file instead.</translation>
    </message>
    <message>
        <source>没有主机备份。</source>
        <translation>There are no host backups.</translation>
    </message>
    <message>
        <source>恢复主机备份</source>
        <translation>Restore Host Backup</translation>
    </message>
    <message>
        <source>选择一个主机备份（最新的在前）：</source>
        <translation>Choose a host backup (newest first):</translation>
    </message>
    <message>
        <source>打包配置文件…</source>
        <translation>Pack Configuration File…</translation>
    </message>
    <message>
        <source>打开配置包…</source>
        <translation>Open Configuration Package…</translation>
    </message>
    <message>
        <source>最近打开</source>
        <translation>Recent Files</translation>
    </message>
</context>
<context>
    <name>zarvo::FindDlg</name>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>特征码或显示内容</source>
        <translation>Code or display text</translation>
    </message>
    <message>
        <source>查找下一个</source>
        <translation>Find Next</translation>
    </message>
    <message>
        <source>只显示匹配的行</source>
        <translation>Show only matching rows</translation>
    </message>
    <message>
        <source>找不到“%1”</source>
        <translation>&quot;%1&quot; not found</translation>
    </message>
    <message numerus="yes">
        <source>显示 %1 / %n 行</source>
        <translation>
            <numerusform>Showing %1 of %n row</numerusform>
            <numerusform>Showing %1 of %n rows</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zarvo::HelpCommands</name>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>目录和索引.....</source>
        <translation>Contents and Index.....</translation>
    </message>
    <message>
        <source>保存通信记录…</source>
        <translation>Save Communication Log…</translation>
    </message>
    <message>
        <source>关于无线语音...</source>
        <translation>About Wireless Voice...</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Follow the System</translation>
    </message>
    <message>
        <source>无法打开帮助文档！</source>
        <translation>Cannot open the help document!</translation>
    </message>
</context>
<context>
    <name>zarvo::HelpWindow</name>
    <message>
        <source>输入要查找的文字</source>
        <translation>Text to find</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>zarvo::HostCommands</name>
    <message>
        <source>主机操作(&amp;A)</source>
        <translation>Host &amp;Actions</translation>
    </message>
    <message>
        <source>系统参数设置</source>
        <translation>System Parameters</translation>
    </message>
    <message>
        <source>上传备份数据</source>
        <translation>Read Table from Host</translation>
    </message>
    <message>
        <source>下载备份数据</source>
        <translation>Write Table to Host</translation>
    </message>
    <message>
        <source>检查对应关系表</source>
        <translation>Check Correspondence Table</translation>
    </message>
    <message>
        <source>与主机比较</source>
        <translation>Compare with Host</translation>
    </message>
    <message>
        <source>初始化主机</source>
        <translation>Initialize Host</translation>
    </message>
    <message>
        <source>读取程序版本号</source>
        <translation>Read Firmware Version</translation>
    </message>
    <message>
        <source>升级程序</source>
        <translation>Upgrade Firmware</translation>
    </message>
    <message>
        <source>搜索频率</source>
        <translation>Search Frequency</translation>
    </message>
    <message>
        <source>搜索频率(5B)</source>
        <translation>Search Frequency (5B)</translation>
    </message>
    <message>
        <source>查看搜索结果</source>
        <translation>View Search Result</translation>
    </message>
    <message>
        <source>连续登记呼叫器…</source>
        <translation>Learn Callers Continuously…</translation>
    </message>
    <message>
        <source>请先打开配置文件。</source>
        <translation>Please open a configuration file first.</translation>
    </message>
    <message>
        <source>选择主机…</source>
        <translation>Choose Host…</translation>
    </message>
    <message>
        <source>选择主机</source>
        <translation>Choose Host</translation>
    </message>
    <message>
        <source>主机操作发往哪一台主机：</source>
        <translation>The host that host commands go to:</translation>
    </message>
    <message>
        <source>没有找到主机。</source>
        <translation>No host was found.</translation>
    </message>
</context>
<context>
    <name>zarvo::ManageFilesDlg</name>
    <message>
        <source>重命名…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>复制…</source>
        <translation>Copy…</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>管理配置文件</source>
        <translation>Manage Configuration Files</translation>
    </message>
    <message>
        <source>复制配置文件</source>
        <translation>Copy Configuration File</translation>
    </message>
    <message>
        <source>重命名配置文件</source>
        <translation>Rename Configuration File</translation>
    </message>
    <message>
        <source>新的文件名称:</source>
        <translation>New file name:</translation>
    </message>
</context>
<context>
    <name>zarvo::PreviewBar</name>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>快退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>语音试听</source>
        <translation>Voice Preview</translation>
    </message>
</context>
<context>
    <name>zarvo::PreviewController</name>
    <message>
        <source>停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>无语音文件</source>
        <translation>No voice file</translation>
    </message>
    <message>
        <source>继续播放&quot;%1&quot;...</source>
        <translation>Resuming &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Playing </translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>待命</source>
        <translation>Ready</translation>
    </message>
</context>
<context>
    <name>zarvo::QtAudioPlayer</name>
    <message>
        <source>无法打开语音文件:
</source>
        <translation>Cannot open the voice file:
</translation>
    </message>
    <message>
        <source>找不到声音模块 %1</source>
        <translation>The sound module %1 is missing</translation>
    </message>
    <message>
        <source>无法加载声音模块:
</source>
        <translation>Cannot load the sound module:
</translation>
    </message>
    <message>
        <source>无法加载声音模块，不能试听: %1</source>
        <translation>Cannot load the sound module, no preview: %1</translation>
    </message>
</context>
<context>
    <name>zarvo::ResultListDlg</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>zarvo::SetRowsDlg</name>
    <message>
        <source>设置所选行</source>
        <translation>Set Selected Rows</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>显示方式</source>
        <translation>Display Mode</translation>
    </message>
    <message>
        <source>取消%1</source>
        <translation>Cancel %1</translation>
    </message>
    <message>
        <source>按序列填写显示内容，从</source>
        <translation>Number the display texts in series, starting at</translation>
    </message>
    <message>
        <source>如 A01 或 101</source>
        <translation>e.g. A01 or 101</translation>
    </message>
    <message>
        <source>语音（只设置勾选的语音；勾选而留空则清除）</source>
        <translation>Voices (only ticked voices are set; a ticked voice left empty is cleared)</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>（不变）</source>
        <translation>(unchanged)</translation>
    </message>
    <message>
        <source>（空）</source>
        <translation>(empty)</translation>
    </message>
    <message numerus="yes">
        <source>设置 %n 行</source>
        <translation>
            <numerusform>Set %n Row</numerusform>
            <numerusform>Set %n Rows</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>已选择 %n 行。未改动的项在各行中保持原样。</source>
        <translation>
            <numerusform>%n row selected. Items you leave unchanged stay as they are in it.</numerusform>
            <numerusform>%n rows selected. Items you leave unchanged stay as they are in each row.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zarvo::SimHostPanel</name>
    <message>
        <source>模拟主机</source>
        <translation>Simulated Host</translation>
    </message>
    <message>
        <source>呼叫器</source>
        <translation>Caller</translation>
    </message>
    <message>
        <source>特征码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>键</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>按下</source>
        <translation>Press</translation>
    </message>
    <message>
        <source>显示屏</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>正面</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>背面</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>等待</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>主机状态</source>
        <translation>Host State</translation>
    </message>
    <message>
        <source>主机数据表</source>
        <translation>Host Table</translation>
    </message>
    <message>
        <source>故障</source>
        <translation>Faults</translation>
    </message>
    <message>
        <source>注入</source>
        <translation>Inject</translation>
    </message>
    <message>
        <source>拔出/插入</source>
        <translation>Unplug/Plug In</translation>
    </message>
    <message>
        <source>特征码为六位十六进制数</source>
        <translation>A code is six hexadecimal digits</translation>
    </message>
    <message>
        <source>%1 已按下（获取特征码）</source>
        <translation>%1 pressed (learning the code)</translation>
    </message>
    <message>
        <source>未登记</source>
        <translation>Not registered</translation>
    </message>
    <message>
        <source>呼叫 %1</source>
        <translation>Call %1</translation>
    </message>
    <message>
        <source>取消 %1 个呼叫</source>
        <translation>%1 calls cancelled</translation>
    </message>
    <message>
        <source>  ♪ %1（无此文件）</source>
        <translation>  ♪ %1 (no such file)</translation>
    </message>
    <message>
        <source>故障 %1</source>
        <translation>Fault %1</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>显示内容</source>
        <translation>Display Text</translation>
    </message>
    <message>
        <source>显示方式</source>
        <translation>Display Mode</translation>
    </message>
    <message>
        <source>语音目录</source>
        <translation>Voice Folder</translation>
    </message>
    <message>
        <source>语音文件</source>
        <translation>Voice File</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1  版本 %2  序列号 %3
频率 %4 ×100 Hz  DCS %5  周期 %6 µs
SOUND %7  TIME %8  NUM %9  PAUSE %10  VOICE %11  记录 %12 条
固件 %13 字节  SHA-256 %14</source>
        <translation>%1  version %2  serial number %3
frequency %4 ×100 Hz  DCS %5  period %6 µs
SOUND %7  TIME %8  NUM %9  PAUSE %10  VOICE %11  %12 records
firmware %13 bytes  SHA-256 %14</translation>
    </message>
    <message>
        <source>已插入</source>
        <translation>Plugged in</translation>
    </message>
    <message>
        <source>已拔出</source>
        <translation>Unplugged</translation>
    </message>
    <message>
        <source>  ♪ %1（未下载语音）</source>
        <translation>  ♪ %1 (voices not downloaded)</translation>
    </message>
    <message>
        <source>按下新呼叫器</source>
        <translation>Press a New Caller</translation>
    </message>
    <message>
        <source>主机等待呼叫器按键，还剩 %1 秒</source>
        <translation>The host waits for a caller key: %1 s left</translation>
    </message>
    <message>
        <source>%1（节点 %2）</source>
        <translation>%1 (node %2)</translation>
    </message>
    <message>
        <source>无序列号</source>
        <translation>no serial</translation>
    </message>
</context>
<context>
    <name>zarvo::StatusRow</name>
    <message>
        <source>待命</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>没有找到设备</source>
        <translation>No device</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>专</source>
        <translation>P</translation>
    </message>
    <message>
        <source>设备已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>设备已断开</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>正在停止</source>
        <translation>Stopping</translation>
    </message>
</context>
<context>
    <name>zarvo::TableGroup</name>
    <message>
        <source>呼叫器--呼叫--取消对应关系表</source>
        <translation>Caller -- Call -- Cancel Correspondence Table</translation>
    </message>
    <message>
        <source>呼叫器键值个数:</source>
        <translation>Keys per caller:</translation>
    </message>
    <message>
        <source>获取特征码</source>
        <translation>Learn Code</translation>
    </message>
    <message>
        <source>设置对应关系</source>
        <translation>Set Row</translation>
    </message>
    <message>
        <source>重置语音文件</source>
        <translation>Reset Voices</translation>
    </message>
    <message>
        <source>语音文件设置</source>
        <translation>Voice Files</translation>
    </message>
    <message>
        <source>删除mp3</source>
        <translation>Remove MP3</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>删除选中呼叫器</source>
        <translation>Delete Selected Caller</translation>
    </message>
    <message>
        <source>删除全部呼叫器</source>
        <translation>Delete All Callers</translation>
    </message>
    <message>
        <source>设置所选行…</source>
        <translation>Set Selected Rows…</translation>
    </message>
</context>
<context>
    <name>zarvo::TestArea</name>
    <message>
        <source>修改呼叫器</source>
        <translation>Change Caller</translation>
    </message>
    <message>
        <source>跳转到对应表&gt;&gt;</source>
        <translation>Go to Table &gt;&gt;</translation>
    </message>
    <message>
        <source>清空测试数据</source>
        <translation>Clear Test Data</translation>
    </message>
    <message>
        <source>测试数据窗口</source>
        <translation>Test data</translation>
    </message>
</context>
<context>
    <name>zarvo::VoiceSlots</name>
    <message>
        <source>提示音</source>
        <translation>Tone</translation>
    </message>
    <message>
        <source>语音%1</source>
        <translation>Voice %1</translation>
    </message>
</context>
</TS>
