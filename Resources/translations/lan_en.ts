<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>CalendarDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CkDataTableWidget</name>
    <message>
        <source>测点</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>深度
(m)</source>
        <translation>Depth
(m)</translation>
    </message>
    <message>
        <source>L-X
(mm)</source>
        <translation>L-X
(mm)</translation>
    </message>
    <message>
        <source>L-X'
(mm)</source>
        <translation>L-X'
(mm)</translation>
    </message>
    <message>
        <source>L-Y
(mm)</source>
        <translation>L-Y
(mm)</translation>
    </message>
    <message>
        <source>L-Y'
(mm)</source>
        <translation>L-Y'
(mm)</translation>
    </message>
    <message>
        <source>孔径
(mm)</source>
        <translation>Diameter
(mm)</translation>
    </message>
    <message>
        <source>槽宽
(mm)</source>
        <translation>Width
(mm)</translation>
    </message>
    <message>
        <source>长宽
(mm)</source>
        <translation>Length &amp; Width
(mm)</translation>
    </message>
    <message>
        <source>垂直度
(%)</source>
        <translation>Verticality
(%)</translation>
    </message>
</context>
<context>
    <name>CkGrayDataHelperWidget</name>
    <message>
        <source>%1 深度:%2米 点号:%3 距离:%4mm 孔径:%5mm</source>
        <translation>%1 Depth:%2m Point No.:%3 Width:%4mm Diameter:%5mm</translation>
    </message>
    <message>
        <source>起点</source>
        <translation>Start Point</translation>
    </message>
    <message>
        <source>终点</source>
        <translation>End Point</translation>
    </message>
    <message>
        <source>取消选择</source>
        <translation>Cancel Selection</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>剖面顶部</source>
        <translation>Top of the Profile</translation>
    </message>
    <message>
        <source>当前位置</source>
        <translation>Current Position</translation>
    </message>
    <message>
        <source>剖面底部</source>
        <translation>Bottom of the Profile</translation>
    </message>
    <message>
        <source>前端清零</source>
        <translation>Zero the Front</translation>
    </message>
    <message>
        <source>后端清零</source>
        <translation>Zero the End</translation>
    </message>
    <message>
        <source>设为分界线</source>
        <translation>Set as Dividing Line</translation>
    </message>
    <message>
        <source>清除分界线</source>
        <translation>Clear Dividing Line</translation>
    </message>
    <message>
        <source>校准波速</source>
        <translation>Adjust Wave Speed</translation>
    </message>
    <message>
        <source>局部放大</source>
        <translation>Local Amplification</translation>
    </message>
</context>
<context>
    <name>CkHDVWidget</name>
    <message>
        <source>孔径(mm)</source>
        <translation>Diameter(mm)</translation>
    </message>
    <message>
        <source>深度
(m)</source>
        <translation>Depth
(m)</translation>
    </message>
    <message>
        <source>垂直度(%)</source>
        <translation>Verticality(%)</translation>
    </message>
</context>
<context>
    <name>CkResultInfoWidget</name>
    <message>
        <source>方位示意图</source>
        <translation>Azimuth diagram</translation>
    </message>
    <message>
        <source>场内</source>
        <translation>Inside</translation>
    </message>
    <message>
        <source>成孔名称</source>
        <translation>Hole Name</translation>
    </message>
    <message>
        <source>垂直度(%)</source>
        <translation>Verticality(%)</translation>
    </message>
    <message>
        <source>体积(m³)</source>
        <translation>Volume(m³)</translation>
    </message>
    <message>
        <source>孔径</source>
        <translation>Diameter</translation>
    </message>
    <message>
        <source>平均值(mm)</source>
        <translation>AVG(mm)</translation>
    </message>
    <message>
        <source>最大值(mm)</source>
        <translation>MAX(mm)</translation>
    </message>
    <message>
        <source>最小值(mm)</source>
        <translation>MIN(mm)</translation>
    </message>
    <message>
        <source>平均值(X-X')(mm)</source>
        <translation>AVG(X-X')(mm)</translation>
    </message>
    <message>
        <source>最大值(X-X')(mm)</source>
        <translation>MAX(X-X')(mm)</translation>
    </message>
    <message>
        <source>最小值(X-X')(mm)</source>
        <translation>MIN(X-X')(mm)</translation>
    </message>
    <message>
        <source>平均值(Y-Y')(mm)</source>
        <translation>AVG(Y-Y')(mm)</translation>
    </message>
    <message>
        <source>最大值(Y-Y')(mm)</source>
        <translation>MAX(Y-Y')(mm)</translation>
    </message>
    <message>
        <source>最小值(Y-Y')(mm)</source>
        <translation>MIN(Y-Y')(mm)</translation>
    </message>
    <message>
        <source>成槽名称</source>
        <translation>Slot Name</translation>
    </message>
    <message>
        <source>槽宽</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>方桩名称</source>
        <translation>Pile Name</translation>
    </message>
    <message>
        <source>长宽</source>
        <translation>Width &amp; Height</translation>
    </message>
</context>
<context>
    <name>CkOffsetCurveWidget</name>
    <message>
        <source>X-X' 偏移量(m)</source>
        <translation>X-X' Offset(m)</translation>
    </message>
    <message>
        <source>Y-Y' 偏移量(m)</source>
        <translation>Y-Y' Offset(m)</translation>
    </message>
    <message>
        <source>孔径曲线(m)</source>
        <translation>Diameter(m)</translation>
    </message>
</context>
<context>
    <name>CkSingleWaveAssistantWidget</name>
    <message>
        <source>D: </source>
        <translation>D: </translation>
    </message>
</context>
<context>
    <name>CkWaveRulertWidget</name>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
</context>
<context>
    <name>CzWaveWidget</name>
    <message>
        <source>压强</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>厚度
(mm)</source>
        <translation>Thickness
(mm)</translation>
    </message>
    <message>
        <source>倾角</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>沉渣厚度</source>
        <translation>Sediment</translation>
    </message>
    <message>
        <source>角度</source>
        <translation>Angle</translation>
    </message>
</context>
<context>
    <name>DataTableWidget</name>
    <message>
        <source>查找最小孔径</source>
        <translation>Find Minimum Diameter</translation>
    </message>
    <message>
        <source>查找最大孔径</source>
        <translation>Find Maximum Diameter</translation>
    </message>
</context>
<context>
    <name>FYKPrintPreivewWidget</name>
    <message>
        <source>检测报告</source>
        <translation>Testing Report</translation>
    </message>
    <message>
        <source>超声波成孔（成槽）检测报告</source>
        <translation>Ultrasonic Drilling Hole (Trench) Testing Report</translation>
    </message>
    <message>
        <source>沉渣检测报告</source>
        <translation>Sediment Test Report</translation>
    </message>
    <message>
        <source>探针检测</source>
        <translation>Probe Method</translation>
    </message>
    <message>
        <source>超声波法</source>
        <translation>Ultrasonic Method</translation>
    </message>
    <message>
        <source>工程名称</source>
        <translation>Project Name</translation>
    </message>
    <message>
        <source>桩孔编号</source>
        <translation>Hole Number</translation>
    </message>
    <message>
        <source>槽段编号</source>
        <translation>Groove Number</translation>
    </message>
    <message>
        <source>方桩编号</source>
        <translation>Pile Number</translation>
    </message>
    <message>
        <source>设备型号</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>检测方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>设计孔径</source>
        <translation>DesignD</translation>
    </message>
    <message>
        <source>设计槽宽</source>
        <translation>DesignW</translation>
    </message>
    <message>
        <source>设计长宽</source>
        <translation>DesignLW</translation>
    </message>
    <message>
        <source>设计孔深</source>
        <translation>DesignH</translation>
    </message>
    <message>
        <source>设计槽深</source>
        <translation>DesignH</translation>
    </message>
    <message>
        <source>设计深度</source>
        <translation>DesignH</translation>
    </message>
    <message>
        <source>施工孔深</source>
        <translation>DrillingH</translation>
    </message>
    <message>
        <source>施工槽深</source>
        <translation>DrillingH</translation>
    </message>
    <message>
        <source>施工深度</source>
        <translation>DrillingH</translation>
    </message>
    <message>
        <source>顶部标高</source>
        <translation>TopElev</translation>
    </message>
    <message>
        <source>检测孔深</source>
        <translation>TestingH</translation>
    </message>
    <message>
        <source>检测槽深</source>
        <translation>TestingH</translation>
    </message>
    <message>
        <source>检测深度</source>
        <translation>TestingH</translation>
    </message>
    <message>
        <source>沉渣厚度</source>
        <translation>SedimentH</translation>
    </message>
    <message>
        <source>垂直度</source>
        <translation>Verticality</translation>
    </message>
    <message>
        <source>平均孔径</source>
        <translation>AverageD</translation>
    </message>
    <message>
        <source>平均槽宽</source>
        <translation>AverageW</translation>
    </message>
    <message>
        <source>平均长宽</source>
        <translation>AverageLW</translation>
    </message>
    <message>
        <source>最小孔径</source>
        <translation>MinD</translation>
    </message>
    <message>
        <source>最小槽宽</source>
        <translation>MinW</translation>
    </message>
    <message>
        <source>最小长宽</source>
        <translation>MinLW</translation>
    </message>
    <message>
        <source>YY'平均长宽</source>
        <translation>YY' AvgLW</translation>
    </message>
    <message>
        <source>YY'最小长宽</source>
        <translation>YY' MinLW</translation>
    </message>
    <message>
        <source>XX'最大偏移</source>
        <translation>XX'MaxO</translation>
    </message>
    <message>
        <source>深度位置</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>YY'最大偏移</source>
        <translation>YY'MaxO</translation>
    </message>
    <message>
        <source>最大孔径</source>
        <translation>MaxD</translation>
    </message>
    <message>
        <source>最大槽宽</source>
        <translation>MaxW</translation>
    </message>
    <message>
        <source>质量评价</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>检测单位</source>
        <translation>TestUnit</translation>
    </message>
    <message>
        <source>检测人员</source>
        <translation>TestMember</translation>
    </message>
    <message>
        <source>检测日期</source>
        <translation>TestDate</translation>
    </message>
    <message>
        <source>体积</source>
        <translation>Volume</translation>
    </message>
</context>
<context>
    <name>FileListWidget</name>
    <message>
        <source>当前目录</source>
        <translation>Current Directory</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>FykWordOperation</name>
    <message>
        <source>超声波成孔（成槽）检测报告</source>
        <translation>Ultrasonic Drilling Hole (Trench) Testing Report</translation>
    </message>
    <message>
        <source>超声波法</source>
        <translation>Ultrasonic Method</translation>
    </message>
    <message>
        <source>沉渣检测报告</source>
        <translation>Sediment Test Report</translation>
    </message>
    <message>
        <source>探针检测</source>
        <translation>Probe Method</translation>
    </message>
    <message>
        <source>网格型</source>
        <translation>网格型</translation>
    </message>
    <message>
        <source>宋体</source>
        <translation>宋体</translation>
    </message>
    <message>
        <source>影像图</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>工程名称：</source>
        <translation>Project Name:</translation>
    </message>
    <message>
        <source>孔号：</source>
        <translation>Hole Number:</translation>
    </message>
    <message>
        <source>检测单位：</source>
        <translation>Testing Unit:</translation>
    </message>
    <message>
        <source>孔径：</source>
        <translation>Diameter:</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>孔深：</source>
        <translation>Hole Depth:</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>检测日期：</source>
        <translation>Testing Date:</translation>
    </message>
    <message>
        <source>桩号：</source>
        <translation>Pile Number:</translation>
    </message>
    <message>
        <source>桩径：</source>
        <translation>Pile Diameter:</translation>
    </message>
    <message>
        <source>设备型号：</source>
        <translation>Device Type:</translation>
    </message>
    <message>
        <source>桩长：</source>
        <translation>Pile Length:</translation>
    </message>
    <message>
        <source>检测标准：</source>
        <translation>Testing Standard:</translation>
    </message>
</context>
<context>
    <name>GainSettingWidget</name>
    <message>
        <source>增益设置</source>
        <translation>Gain Settings</translation>
    </message>
    <message>
        <source>通道增益与选取</source>
        <translation>Profile Gain &amp;&amp; Selection</translation>
    </message>
    <message>
        <source>结果计算参数</source>
        <translation>Results Calculation Params</translation>
    </message>
    <message>
        <source>探头中心孔口坐标</source>
        <translation>Probe Center Coordinate</translation>
    </message>
    <message>
        <source>垂直度输出</source>
        <translation>Verticality Output</translation>
    </message>
    <message>
        <source>质量评价</source>
        <translation>Quality Evaluation</translation>
    </message>
    <message>
        <source>技术规范</source>
        <translation>Test Standard</translation>
    </message>
    <message>
        <source>计算波速</source>
        <translation>Calculation Wave Speed</translation>
    </message>
    <message>
        <source>计算深度范围</source>
        <translation>Calculation Depth Range</translation>
    </message>
    <message>
        <source>实际施工深度</source>
        <translation>Actual Drilling Depth</translation>
    </message>
    <message>
        <source>实际检测深度</source>
        <translation>Actual Testing Depth</translation>
    </message>
    <message>
        <source>沉渣厚度</source>
        <translation>Sediment Thickness</translation>
    </message>
    <message>
        <source>探针速度</source>
        <translation>Pole Speed</translation>
    </message>
    <message>
        <source>计算</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>孔底值</source>
        <translation>Bottom Value</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Max Value</translation>
    </message>
    <message>
        <source>成孔</source>
        <translation>Hole</translation>
    </message>
    <message>
        <source>成槽XX'</source>
        <translation>Groove XX'</translation>
    </message>
    <message>
        <source>成槽YY'</source>
        <translation>Groove YY'</translation>
    </message>
    <message>
        <source>成槽XX'-Y</source>
        <translation>Groove XX'-Y</translation>
    </message>
    <message>
        <source>成槽XX'-Y'</source>
        <translation>Groove XX'-Y'</translation>
    </message>
    <message>
        <source>成槽YY'-X</source>
        <translation>Groove YY'-X</translation>
    </message>
    <message>
        <source>成槽YY'-X'</source>
        <translation>Groove YY'-X'</translation>
    </message>
    <message>
        <source>方桩</source>
        <translation>Pile</translation>
    </message>
</context>
<context>
    <name>ImageFilterDialog</name>
    <message>
        <source>图像滤波参数</source>
        <translation>Image Filtering Params</translation>
    </message>
    <message>
        <source>参数1</source>
        <translation>Param 1</translation>
    </message>
    <message>
        <source>参数2</source>
        <translation>Param 2</translation>
    </message>
    <message>
        <source>向前滤波</source>
        <translation>Forward Filtering</translation>
    </message>
    <message>
        <source>向后滤波</source>
        <translation>Backward Filtering</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>File(&amp;F)</translation>
    </message>
    <message>
        <source>参数设置(&amp;P)</source>
        <translation>Params Setting(&amp;P)</translation>
    </message>
    <message>
        <source>查看(&amp;V)</source>
        <translation>View(&amp;V)</translation>
    </message>
    <message>
        <source>分析(&amp;A)</source>
        <translation>Analysis(&amp;A)</translation>
    </message>
    <message>
        <source>语言(&amp;L)</source>
        <translation>Language(&amp;L)</translation>
    </message>
    <message>
        <source>切换语言</source>
        <translation>Switch Languages</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>Help(&amp;H)</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>File Save</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>打印设置</source>
        <translation>Print Setup</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>输出到Word</source>
        <translation>Export Word</translation>
    </message>
    <message>
        <source>输出到图片</source>
        <translation>Export Image</translation>
    </message>
    <message>
        <source>输出到Excel</source>
        <translation>Export Excel</translation>
    </message>
    <message>
        <source>修复首测点异常</source>
        <translation>Initial Point Correction</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>工程信息</source>
        <translation>Project Information</translation>
    </message>
    <message>
        <source>工程信息设置</source>
        <translation>Project Information Settings</translation>
    </message>
    <message>
        <source>数表参数</source>
        <translation>Data Table Params</translation>
    </message>
    <message>
        <source>数表参数设置</source>
        <translation>Data Table Params Setting</translation>
    </message>
    <message>
        <source>打印内容</source>
        <translation>Print Contents</translation>
    </message>
    <message>
        <source>打印内容设置</source>
        <translation>Print Contents Settings</translation>
    </message>
    <message>
        <source>曲线波列</source>
        <translation>Wave List</translation>
    </message>
    <message>
        <source>显示曲线波列图</source>
        <translation>Show Wave List</translation>
    </message>
    <message>
        <source>彩色图</source>
        <translation>Color Image</translation>
    </message>
    <message>
        <source>显示彩色图</source>
        <translation>Show Color Image</translation>
    </message>
    <message>
        <source>灰度图</source>
        <translation>Gray Image</translation>
    </message>
    <message>
        <source>显示灰度图</source>
        <translation>Show Gray Image</translation>
    </message>
    <message>
        <source>柱状图</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>显示柱状图</source>
        <translation>Show Histogram</translation>
    </message>
    <message>
        <source>数据表</source>
        <translation>Data Table</translation>
    </message>
    <message>
        <source>显示数据表</source>
        <translation>Show Data Table</translation>
    </message>
    <message>
        <source>HDV图</source>
        <translation>HDV Graph</translation>
    </message>
    <message>
        <source>显示HDV图</source>
        <translation>Show HDV Graph</translation>
    </message>
    <message>
        <source>聚焦波形</source>
        <translation>Focused Wave</translation>
    </message>
    <message>
        <source>显示聚焦波形</source>
        <translation>Show Focused Wave</translation>
    </message>
    <message>
        <source>显示剖面</source>
        <translation>Show Profile</translation>
    </message>
    <message>
        <source>剖面1-3</source>
        <translation>Profile 1-3</translation>
    </message>
    <message>
        <source>剖面2-4</source>
        <translation>Profile 2-4</translation>
    </message>
    <message>
        <source>双剖面</source>
        <translation>All Profiles</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom Up</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom Down</translation>
    </message>
    <message>
        <source>人工判读</source>
        <translation>Manual Adjust</translation>
    </message>
    <message>
        <source>自动判读</source>
        <translation>Auto Adjust</translation>
    </message>
    <message>
        <source>增强自动判读</source>
        <translation>Smart Adjust</translation>
    </message>
    <message>
        <source>信号增强</source>
        <translation>Signal Amplify</translation>
    </message>
    <message>
        <source>增强自动判读未找到孔壁回波，以下方向的首波未改变: %1</source>
        <translation>Smart Adjust found no wall echo; first waves left unchanged in: %1</translation>
    </message>
    <message>
        <source>增强自动判读在以下方向的部分点未找到孔壁回波，这些点的首波未改变: %1</source>
        <translation>Smart Adjust found no wall echo on some points; their first waves left unchanged in: %1</translation>
    </message>
    <message>
        <source>%1（%2 个点）</source>
        <translation>%1 (%2 points)</translation>
    </message>
    <message>
        <source>孔壁距离 %1 mm 超出该点波形的范围（%2 ~ %3 mm），未采用</source>
        <translation>Wall distance %1 mm lies outside this point&apos;s trace (%2 to %3 mm); not taken</translation>
    </message>
    <message>
        <source>图像滤波</source>
        <translation>Image Filtering</translation>
    </message>
    <message>
        <source>前端清零</source>
        <translation>Clear the Front</translation>
    </message>
    <message>
        <source>后端清零</source>
        <translation>Clear the End</translation>
    </message>
    <message>
        <source>平移后端清零</source>
        <translation>Clear End ByOffset</translation>
    </message>
    <message>
        <source>一键前端清零</source>
        <translation>Clear Front All</translation>
    </message>
    <message>
        <source>一键全部前端清零</source>
        <translation>Clear Front All</translation>
    </message>
    <message>
        <source>一键后端清零</source>
        <translation>Clear End All</translation>
    </message>
    <message>
        <source>一键全部后端清零</source>
        <translation>Clear End All</translation>
    </message>
    <message>
        <source>剖面上端清零</source>
        <translation>Clear the Top</translation>
    </message>
    <message>
        <source>剖面信号平移</source>
        <translation>Section Signal Translation</translation>
    </message>
    <message>
        <source>信号平移</source>
        <translation>Signal Parallel Moving</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>剖图面上下镜像</source>
        <translation>Profile Mirror Up Down</translation>
    </message>
    <message>
        <source>增益设置</source>
        <translation>Gain Settings</translation>
    </message>
    <message>
        <source>显示增益设置</source>
        <translation>Show Gain Settings</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>Simplified Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>显示软件相关信息</source>
        <translation>Show About Information</translation>
    </message>
    <message>
        <source>Merivo 成孔成槽数据分析软件</source>
        <translation>Merivo Analysis Software</translation>
    </message>
    <message>
        <source>工具栏</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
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
        <source>当前文件未保存，确实要打开新文件吗?</source>
        <translation>The current file is not saved, are you sure you want to open the new file?</translation>
    </message>
    <message>
        <source>当前文件未保存，确实要退出程序吗?</source>
        <translation>The current file is not saved, are you sure you want to exit the program?</translation>
    </message>
    <message>
        <source>成孔成渣数据文件</source>
        <translation>FYK &amp; TCZ Files</translation>
    </message>
    <message>
        <source>检测到旧版本数据分析文件，系统将自动备份当前文件并升级当前文件，确定要这么做么？</source>
        <translation>An old version of the data analysis file is detected, the system will automatically back up the current file and upgrade the current file, sure to do this?</translation>
    </message>
    <message>
        <source>文件 %1 转换失败</source>
        <translation>File %1 converted failed</translation>
    </message>
    <message>
        <source>未检测到文件 </source>
        <translation>File not found: </translation>
    </message>
    <message>
        <source> ！</source>
        <translation> !</translation>
    </message>
    <message>
        <source>文件不完整或者格式不正确！</source>
        <translation>The file is incomplete or not in the correct format!</translation>
    </message>
    <message>
        <source>没有读取文件 %1 的权限。</source>
        <translation>You have no permission to read the file %1.</translation>
    </message>
    <message>
        <source>文件 %1 太大，本机的内存不够打开它。</source>
        <translation>The file %1 is too large to open with the memory of this computer.</translation>
    </message>
    <message>
        <source>文件 %1 太大，本机现在的内存不够打开它：需要约 %2，现在可用 %3。</source>
        <translation>The file %1 is too large for the memory this computer has free now: it needs about %2, and %3 is available.</translation>
    </message>
    <message>
        <source>磁盘空间不足。</source>
        <translation>There is not enough space on the disk.</translation>
    </message>
    <message>
        <source>文件正被另一个程序使用。</source>
        <translation>The file is in use by another program.</translation>
    </message>
    <message>
        <source>文件超过了允许的最大大小。</source>
        <translation>The file would exceed the largest size allowed.</translation>
    </message>
    <message>
        <source>文件是只读的。</source>
        <translation>The file is read-only.</translation>
    </message>
    <message>
        <source>没有写入该位置的权限。</source>
        <translation>You have no permission to write there.</translation>
    </message>
    <message>
        <source>该文件夹不允许新建文件，保存需要在其中写入新文件。</source>
        <translation>The folder does not allow new files, and saving needs to write a new file in it.</translation>
    </message>
    <message>
        <source>文件的符号链接构成循环或层数过多。</source>
        <translation>The symbolic links of the file form a loop or are too many.</translation>
    </message>
    <message>
        <source>文件属于另一个用户，保存会使其失去对该文件的权限。</source>
        <translation>The file belongs to another user; saving it would take their access to it away.</translation>
    </message>
    <message>
        <source>文件属于您不在其中的用户组，保存会使该组失去对该文件的权限。</source>
        <translation>The file belongs to a group you are not in; saving it would take that group's access to it away.</translation>
    </message>
    <message>
        <source>可以用“另存为”保存为自己的文件。</source>
        <translation>Use Save As to save a file of your own.</translation>
    </message>
    <message>
        <source>文件路径经过共享文件夹中其他用户的符号链接，出于安全未跟随该链接。</source>
        <translation>The file's path goes through another user's symbolic link in a shared folder; for safety the link was not followed.</translation>
    </message>
    <message>
        <source>保存期间文件被换成了链接或其他用户的文件，未覆盖它。</source>
        <translation>During the save the file was replaced by a link or another user's file; it was not overwritten.</translation>
    </message>
    <message>
        <source>格式转换失败，分析 2.0 版本的文件保存在 %1。</source>
        <translation>The conversion failed; the analysis 2.0 file is kept as %1.</translation>
    </message>
    <message>
        <source>读取文件 %1 时出错，文件没有打开。</source>
        <translation>An error occurred while reading the file %1; the file was not opened.</translation>
    </message>
    <message>
        <source>文件不完整：只读取了 %1 个测点，共 %2 个。文件本身没有改动。</source>
        <translation>The file is incomplete: %1 of %2 depth points were read. The file itself has not been changed.</translation>
    </message>
    <message>
        <source>文件与文件头不符：文件头记录了 %1 个测点，文件中有 %2 个，已全部读取。文件本身没有改动。</source>
        <translation>The file does not match its header: the header counts %1 depth points, the file holds %2, and all of them were read. The file itself has not been changed.</translation>
    </message>
    <message>
        <source>文件 %1 中有 %2 个测点，沉渣文件最多只能有 %3 个测点，文件没有打开。</source>
        <translation>The file %1 holds %2 points; a sediment file holds at most %3 points. The file was not opened.</translation>
    </message>
    <message>
        <source>保存文件失败</source>
        <translation>File Saved Failed</translation>
    </message>
    <message>
        <source>正在保存…</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>正在打开…</source>
        <translation>Opening…</translation>
    </message>
    <message>
        <source>保存fyk新版成孔分析文件2.0(*.fyk);;保存fyk旧版成孔分析文件1.0(*.fyk);;保存fyk原始数据文件0.0(*.fyk)</source>
        <translation>Save File2.0(*.fyk);;Save File1.0(*.fyk);;Save File Org(*.fyk)</translation>
    </message>
    <message>
        <source>保存tcz沉渣文件(*.tcz)</source>
        <translation>Save tcz file(*.tcz)</translation>
    </message>
    <message>
        <source>打开需修复文件</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>成孔数据文件</source>
        <translation>Test Data File</translation>
    </message>
    <message>
        <source>检测到该文件是分析后的数据，请先保存为原始数据再执行本操作!</source>
        <translation>Please select a original data!</translation>
    </message>
    <message>
        <source>文件打开失败，请检查文件是否只读，是则需去掉！</source>
        <translation>the file is readonly, you need to handle it!</translation>
    </message>
    <message>
        <source>首测点正常无需处理！</source>
        <translation>it's ok!</translation>
    </message>
    <message>
        <source>备份文件失败！</source>
        <translation>Backup file failed!</translation>
    </message>
    <message>
        <source>成功修复文件：</source>
        <translation>Successfully!</translation>
    </message>
    <message>
        <source>保存Word文件(*.docx)</source>
        <translation>Save to Word(*.docx)</translation>
    </message>
    <message>
        <source>正在导出Word</source>
        <translation>Exporting to Word</translation>
    </message>
    <message>
        <source>保存Excel文件(*.xlsx)</source>
        <translation>Save to Excel(*.xlsx)</translation>
    </message>
    <message>
        <source>正在导出Excel</source>
        <translation>Exporting to Excel</translation>
    </message>
    <message>
        <source>请选择文件夹</source>
        <translation>Please select a folder</translation>
    </message>
    <message>
        <source>导出完毕</source>
        <translation>The Export is Complete</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>The Export is Failed</translation>
    </message>
    <message>
        <source>导出至图片</source>
        <translation>Export to Image</translation>
    </message>
    <message>
        <source>JPG文件 (*.jpg)</source>
        <translation>JPG file (*.jpg)</translation>
    </message>
    <message>
        <source>保存到图片失败</source>
        <translation>Image Saved Failed</translation>
    </message>
    <message>
        <source>报告中缺少剖面图片</source>
        <translation>The report lacks the section picture</translation>
    </message>
    <message>
        <source>打印失败</source>
        <translation>Print Failed</translation>
    </message>
    <message>
        <source>模板缺少书签: %1</source>
        <translation>The template lacks the bookmark: %1</translation>
    </message>
    <message>
        <source>找不到报告模板</source>
        <translation>The report template is missing</translation>
    </message>
    <message>
        <source>报告模板已损坏</source>
        <translation>The report template is damaged</translation>
    </message>
    <message>
        <source>目标文件为只读</source>
        <translation>The target file is read-only</translation>
    </message>
    <message>
        <source>目标文件夹不可写</source>
        <translation>The target folder is not writable</translation>
    </message>
    <message>
        <source>目标的符号链接构成循环</source>
        <translation>The symbolic links of the target form a loop</translation>
    </message>
    <message>
        <source>目标路径经过共享文件夹中其他用户的符号链接，已拒绝</source>
        <translation>The target's path goes through another user's symbolic link in a shared folder; refused</translation>
    </message>
    <message>
        <source>写入期间目标文件被换成了链接或其他用户的文件，未覆盖</source>
        <translation>While writing, the target was replaced by a link or another user's file; it was not overwritten</translation>
    </message>
    <message>
        <source>目标是一个文件夹</source>
        <translation>The target is a folder</translation>
    </message>
    <message>
        <source>目标文件夹不存在</source>
        <translation>The target folder does not exist</translation>
    </message>
    <message>
        <source>文件未能写入</source>
        <translation>The file could not be written</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>The disk is full</translation>
    </message>
    <message>
        <source>文件超出大小限制</source>
        <translation>The file is larger than allowed</translation>
    </message>
    <message>
        <source>目标文件正被占用</source>
        <translation>The target file is in use</translation>
    </message>
    <message>
        <source>目标文件已存在</source>
        <translation>The target file exists already</translation>
    </message>
    <message>
        <source>目标文件属于另一个用户</source>
        <translation>The target file belongs to another user</translation>
    </message>
    <message>
        <source>目标文件属于您不在其中的用户组</source>
        <translation>The target file belongs to a group you are not in</translation>
    </message>
    <message>
        <source>设置未能保存：%1只在本次运行中有效</source>
        <translation>The settings could not be saved: %1 applies to this session only</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>the interface language</translation>
    </message>
    <message>
        <source>聚焦波形的显示</source>
        <translation>showing the focused waves</translation>
    </message>
    <message>
        <source>最近使用的文件夹</source>
        <translation>the last used folder</translation>
    </message>
    <message>
        <source>项目信息的默认值</source>
        <translation>the project defaults</translation>
    </message>
</context>
<context>
    <name>PrintOptionDialog</name>
    <message>
        <source>提示</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>打印选项未能保存到设置文件，只在本次运行中有效。</source>
        <translation>The print options could not be saved to the settings file; they apply until the program ends.</translation>
    </message>
    <message>
        <source>打印选项</source>
        <translation>Print Options</translation>
    </message>
    <message>
        <source>打印内容</source>
        <translation>Print content</translation>
    </message>
    <message>
        <source>打印表头</source>
        <translation>Print Header</translation>
    </message>
    <message>
        <source>打印表尾</source>
        <translation>Print Footer</translation>
    </message>
    <message>
        <source>打印偏离曲线</source>
        <translation>Print Offset Curve</translation>
    </message>
    <message>
        <source>打印XY中心偏移曲线</source>
        <translation>Print XY Center Offset Curve</translation>
    </message>
    <message>
        <source>打印影像图</source>
        <translation>Print Image</translation>
    </message>
    <message>
        <source>打印剖面线</source>
        <translation>Print Profile Line</translation>
    </message>
    <message>
        <source>打印柱状图</source>
        <translation>Print Histogram</translation>
    </message>
    <message>
        <source>线宽:</source>
        <translation>Line Width:</translation>
    </message>
    <message>
        <source>孔深精确:   </source>
        <translation>Depth DP:</translation>
    </message>
    <message>
        <source>垂直度精确:</source>
        <translation>Verticality DP:</translation>
    </message>
    <message>
        <source>2位小数</source>
        <translation>2 DP</translation>
    </message>
    <message>
        <source>3位小数</source>
        <translation>3 DP</translation>
    </message>
    <message>
        <source>计算结果</source>
        <translation>Calculation Result</translation>
    </message>
    <message>
        <source>沉渣厚度</source>
        <translation>Sediment Thickness</translation>
    </message>
    <message>
        <source>垂直度</source>
        <translation>Verticality</translation>
    </message>
    <message>
        <source>平均孔径</source>
        <translation>AVG Diameter</translation>
    </message>
    <message>
        <source>最小孔径</source>
        <translation>MIN Diameter</translation>
    </message>
    <message>
        <source>最大孔径</source>
        <translation>MAX Diameter</translation>
    </message>
    <message>
        <source>通道最大偏移</source>
        <translation>Section MaxOffset</translation>
    </message>
    <message>
        <source>质量评价</source>
        <translation>Quality Evaluation</translation>
    </message>
    <message>
        <source>网格显示</source>
        <translation>Grid Lines</translation>
    </message>
    <message>
        <source>水平网格</source>
        <translation>Horizontal Grids</translation>
    </message>
    <message>
        <source>垂直网格</source>
        <translation>Vertical Grids</translation>
    </message>
    <message>
        <source>垂直细分网格</source>
        <translation>Sub Vertical Grids</translation>
    </message>
    <message>
        <source>报告语言</source>
        <translation>Report Language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>进度</source>
        <translation>progress</translation>
    </message>
    <message>
        <source>完成进度：</source>
        <translation>progress completed:</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
</context>
<context>
    <name>ProjectInfoDialog</name>
    <message>
        <source>工程信息</source>
        <translation>Project Information</translation>
    </message>
    <message>
        <source>基本参数</source>
        <translation>Basic Params</translation>
    </message>
    <message>
        <source>工程参数</source>
        <translation>Project Params</translation>
    </message>
    <message>
        <source>设备参数</source>
        <translation>Device Params</translation>
    </message>
    <message>
        <source>配置参数</source>
        <translation>Configuration Params</translation>
    </message>
    <message>
        <source>工程名称:</source>
        <translation>Project Name:</translation>
    </message>
    <message>
        <source>孔槽编号:</source>
        <translation>Hole Number:</translation>
    </message>
    <message>
        <source>检测单位：</source>
        <translation>Testing Unit:</translation>
    </message>
    <message>
        <source>检测人员:</source>
        <translation>Testing Person:</translation>
    </message>
    <message>
        <source>检测日期:</source>
        <translation>Testing Date:</translation>
    </message>
    <message>
        <source>报告标题:</source>
        <translation>Report Title:</translation>
    </message>
    <message>
        <source>Ultrasonic Drilling Hole (Trench) Testing Report</source>
        <translation>Ultrasonic Drilling Hole (Trench) Testing Report</translation>
    </message>
    <message>
        <source>超声波成孔（成槽）检测报告</source>
        <translation>Ultrasonic Drilling Hole (Trench) Testing Report</translation>
    </message>
    <message>
        <source>设计深度:</source>
        <translation>Design Depth:</translation>
    </message>
    <message>
        <source>孔口标高:</source>
        <translation>Top Elevation:</translation>
    </message>
    <message>
        <source>施工深度:</source>
        <translation>Drilling Depth:</translation>
    </message>
    <message>
        <source>设计孔径:</source>
        <translation>Design Diameter:</translation>
    </message>
    <message>
        <source>设计孔径</source>
        <translation>Design Diameter</translation>
    </message>
    <message>
        <source>设计槽宽</source>
        <translation>Design Width</translation>
    </message>
    <message>
        <source>设计桩长</source>
        <translation>Design Length</translation>
    </message>
    <message>
        <source>朝向:</source>
        <translation>Direction:</translation>
    </message>
    <message>
        <source>检测方法:</source>
        <translation>Testing Method:</translation>
    </message>
    <message>
        <source>Ultrasonic Method</source>
        <translation>Ultrasonic Method</translation>
    </message>
    <message>
        <source>超声波法</source>
        <translation>Ultrasonic Method</translation>
    </message>
    <message>
        <source>脉冲间距:</source>
        <translation>Pulse Distance:</translation>
    </message>
    <message>
        <source>设备型号:</source>
        <translation>Device Type:</translation>
    </message>
    <message>
        <source>探针长度:</source>
        <translation>Probe Length:</translation>
    </message>
    <message>
        <source>编码间距:</source>
        <translation>Code Spacing:</translation>
    </message>
    <message>
        <source>探头直径:</source>
        <translation>Probe Diameter:</translation>
    </message>
    <message>
        <source>X孔壁间距:</source>
        <translation>X Offset Distance:</translation>
    </message>
    <message>
        <source>X'孔壁间距:</source>
        <translation>X' Offset Distance:</translation>
    </message>
    <message>
        <source>Y孔壁间距:</source>
        <translation>Y Offset Distance:</translation>
    </message>
    <message>
        <source>Y'孔壁间距:</source>
        <translation>Y' Offset Distance:</translation>
    </message>
    <message>
        <source>超声波速:</source>
        <translation>Wave Speed:</translation>
    </message>
    <message>
        <source>孔径范围:</source>
        <translation>Diameter Range:</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>m/s</source>
        <translation>m/s</translation>
    </message>
    <message>
        <source>X朝场内</source>
        <translation>X Towards Inside</translation>
    </message>
    <message>
        <source>X'朝场内</source>
        <translation>X' Towards Inside</translation>
    </message>
    <message>
        <source>Y朝场内</source>
        <translation>Y Towards Inside</translation>
    </message>
    <message>
        <source>Y'朝场内</source>
        <translation>Y' Towards Inside</translation>
    </message>
    <message>
        <source>X朝东</source>
        <translation>X Towards East</translation>
    </message>
    <message>
        <source>X朝南</source>
        <translation>X Towards South</translation>
    </message>
    <message>
        <source>X朝西</source>
        <translation>X Towards West</translation>
    </message>
    <message>
        <source>X朝北</source>
        <translation>X Towards North</translation>
    </message>
    <message>
        <source>泥浆孔&lt;1m</source>
        <translation>Wet Hole&lt;1m</translation>
    </message>
    <message>
        <source>泥浆孔&lt;2m</source>
        <translation>Wet Hole&lt;2m</translation>
    </message>
    <message>
        <source>泥浆孔&lt;4m</source>
        <translation>Wet Hole&lt;4m</translation>
    </message>
    <message>
        <source>干孔&lt;1m</source>
        <translation>Dry Hole&lt;1m</translation>
    </message>
    <message>
        <source>干孔&lt;2m</source>
        <translation>Dry Hole&lt;2m</translation>
    </message>
    <message>
        <source>干孔&lt;4m</source>
        <translation>Dry Hole&lt;4m</translation>
    </message>
    <message>
        <source>干-湿孔&lt;1m</source>
        <translation>Dry-Wet Hole&lt;1m</translation>
    </message>
    <message>
        <source>干-湿孔&lt;2m</source>
        <translation>Dry-Wet Hole&lt;2m</translation>
    </message>
    <message>
        <source>干-湿孔&lt;4m</source>
        <translation>Dry-Wet Hole&lt;4m</translation>
    </message>
    <message>
        <source>锁定</source>
        <translation>Lock</translation>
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
        <source>提示</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>最大允许输入字符数</source>
        <translation>Maximum number of characters allowed</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>已经有一个实例正在运行!</source>
        <translation>One instance is already running!</translation>
    </message>
</context>
<context>
    <name>ResultTableParamDialog</name>
    <message>
        <source>数表参数设置</source>
        <translation>Data Table Settings Param</translation>
    </message>
    <message>
        <source>孔径允许负偏差:</source>
        <translation>Allowed Diameter Deviation:</translation>
    </message>
    <message>
        <source>垂直度允许偏差:</source>
        <translation>Allowed Verticality Deviation:</translation>
    </message>
    <message>
        <source>数据深度范围:</source>
        <translation>Depth Range Of Data:</translation>
    </message>
    <message>
        <source>选取数据类型:</source>
        <translation>Select Data Type:</translation>
    </message>
    <message>
        <source>选取输出方式:</source>
        <translation>Select Output Mode:</translation>
    </message>
    <message>
        <source>间隔深度:</source>
        <translation>Depth Interval:</translation>
    </message>
    <message>
        <source>全孔深度</source>
        <translation>Full Depth</translation>
    </message>
    <message>
        <source>计算深度</source>
        <translation>Calculation Depth</translation>
    </message>
    <message>
        <source>全部数据</source>
        <translation>All Data</translation>
    </message>
    <message>
        <source>异常数据</source>
        <translation>Abnormal Data</translation>
    </message>
    <message>
        <source>逐点</source>
        <translation>Point by Point</translation>
    </message>
    <message>
        <source>间隔点</source>
        <translation>Interval Point</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ShowAboutDialog</name>
    <message>
        <source>关于软件</source>
        <translation>About the Software</translation>
    </message>
</context>
<context>
    <name>ShowCkInfoWidget</name>
    <message>
        <source>成孔(成槽)数据文件</source>
        <translation>FYK Files</translation>
    </message>
</context>
<context>
    <name>ShowProgressDialog</name>
    <message>
        <source>请等待</source>
        <translation>Please Wait</translation>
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
    <name>SignalProcessWidget</name>
    <message>
        <source>后端清零</source>
        <translation>Zero the End</translation>
    </message>
    <message>
        <source>平移后端清零</source>
        <translation>ZeroEnd ByOffset</translation>
    </message>
    <message>
        <source>剖面信号平移</source>
        <translation>Section Signal Translation</translation>
    </message>
    <message>
        <source>信号平移</source>
        <translation>Signal Translation</translation>
    </message>
</context>
<context>
    <name>WordEngineNew</name>
    <message>
        <source>网格型</source>
        <translation>网格型</translation>
    </message>
</context>
</TS>
