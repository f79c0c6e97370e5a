-- The tables of a new database (data/zpdata.db), made the first time the
-- program starts when that file is missing. Statements end with ';' at a
-- line end. Declared types give the column kinds the program works with:
-- VARCHAR(n) text of n characters, NUMBER a number, CURRENCY money with four
-- decimals, DOUBLE a floating-point number, YESNO yes/no, and the INTEGER
-- key an autonumber.

-- Print records: one row per bill filled in. Besides the columns the program
-- names, one column per bill item whose value is kept with the record; the
-- structure editor adds more.
CREATE TABLE 打印数据 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  打印序号 VARCHAR(13),
  年月日 VARCHAR(10),
  金额 NUMBER,
  银行名称 VARCHAR(50),
  票据名称 VARCHAR(50),
  年 VARCHAR(4),
  月 VARCHAR(2),
  日 VARCHAR(2),
  年大写 VARCHAR(20),
  月大写 VARCHAR(10),
  日大写 VARCHAR(10),
  票据张数1 NUMBER,
  票据张数2 NUMBER,
  本行票据 NUMBER,
  其他票据 NUMBER,
  数1 NUMBER,
  数2 NUMBER,
  数3 NUMBER,
  数4 NUMBER,
  数5 NUMBER,
  数6 NUMBER,
  数7 NUMBER,
  数8 NUMBER,
  金额大写 VARCHAR(100),
  用途 VARCHAR(100),
  票据号码 VARCHAR(30),
  密码 VARCHAR(30),
  对勾 VARCHAR(10),
  被背书人 VARCHAR(100),
  附加信息 VARCHAR(200),
  收款人全称 VARCHAR(100),
  收款人简称 VARCHAR(50),
  收款人地址 VARCHAR(100),
  收款人开户银行 VARCHAR(100),
  收款人账号 VARCHAR(50),
  收款人开户银行地址 VARCHAR(100),
  收款人行号 VARCHAR(30),
  收款人代理行名称 VARCHAR(100),
  收款人代理行地址 VARCHAR(100),
  中转行名称 VARCHAR(100),
  中转行地址 VARCHAR(100),
  收款人开户银行在中转行账号 VARCHAR(50),
  汇入省 VARCHAR(20),
  汇入县市 VARCHAR(20),
  收款人其他1 VARCHAR(100),
  收款人其他2 VARCHAR(100),
  收款人其他3 VARCHAR(100),
  汇出公司名称 VARCHAR(100),
  税号 VARCHAR(30),
  会计 VARCHAR(20),
  汇出银行 VARCHAR(100),
  汇出账号 VARCHAR(50),
  单位主管 VARCHAR(20),
  电话 VARCHAR(30),
  复核 VARCHAR(20),
  记账 VARCHAR(20),
  汇出省 VARCHAR(20),
  汇出县市 VARCHAR(20),
  代码1 VARCHAR(30),
  代码2 VARCHAR(30),
  代码3 VARCHAR(30),
  代码4 VARCHAR(30),
  代码5 VARCHAR(30),
  代码6 VARCHAR(30),
  代码7 VARCHAR(30),
  代码8 VARCHAR(30),
  联系人 VARCHAR(20),
  申请人名称 VARCHAR(100),
  申请人地址 VARCHAR(100),
  申请人邮编 VARCHAR(10),
  联系人电话 VARCHAR(30),
  汇款人其他1 VARCHAR(100),
  汇款人其他2 VARCHAR(100),
  汇款人其他3 VARCHAR(100),
  税款年 VARCHAR(4),
  税款月 VARCHAR(2),
  税款日 VARCHAR(2),
  税款至月 VARCHAR(2),
  税款至日 VARCHAR(2),
  税限年 VARCHAR(4),
  税限月 VARCHAR(2),
  税限日 VARCHAR(2),
  -- Who printed the bill last, when, and how many times; empty until printed.
  操作员 VARCHAR(20),
  打印时间 VARCHAR(19),
  打印次数 NUMBER,
  -- A spoiled bill keeps its serial and values and is marked void.
  作废 YESNO,
  作废时间 VARCHAR(19),
  作废原因 VARCHAR(100),
  作废操作员 VARCHAR(20)
);
CREATE UNIQUE INDEX 打印数据_打印序号 ON 打印数据 (打印序号);
CREATE INDEX 打印数据_票据 ON 打印数据 (银行名称, 票据名称, 打印序号);
CREATE INDEX IF NOT EXISTS 打印数据_日期 ON 打印数据 (银行名称, 票据名称, 年月日, 金额);

-- Attached rows, printed as a small table inside the bill of the print
-- record whose 打印序号 equals their 打印序号1.
CREATE TABLE 附表 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  序号 VARCHAR(3),
  付款人名称 VARCHAR(30),
  付款人账号 VARCHAR(20),
  付款人开户银行 VARCHAR(30),
  凭证号码 VARCHAR(20),
  支票号码 VARCHAR(20),
  金额 CURRENCY,
  金额1 CURRENCY,
  金额2 CURRENCY,
  付款单位 VARCHAR(30),
  票据号码 VARCHAR(20),
  打印序号1 VARCHAR(13),
  品目名称 VARCHAR(30),
  课税数量 DOUBLE,
  计税金额 CURRENCY,
  税率或单位税额 DOUBLE,
  已缴或扣除额 DOUBLE
);
CREATE INDEX 附表_打印序号1 ON 附表 (打印序号1);

-- Payee accounts, one row per payee, matched by full name.
CREATE TABLE 收款人帐户信息 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  收款人全称 VARCHAR(100),
  收款人简称 VARCHAR(50),
  收款人地址 VARCHAR(100),
  收款人开户银行 VARCHAR(100),
  收款人账号 VARCHAR(50),
  收款人开户银行地址 VARCHAR(100),
  收款人行号 VARCHAR(30),
  收款人代理行名称 VARCHAR(100),
  收款人代理行地址 VARCHAR(100),
  中转行名称 VARCHAR(100),
  中转行地址 VARCHAR(100),
  收款人开户银行在中转行账号 VARCHAR(50),
  汇入省 VARCHAR(20),
  汇入县市 VARCHAR(20),
  收款人其他1 VARCHAR(100),
  收款人其他2 VARCHAR(100),
  收款人其他3 VARCHAR(100)
);
CREATE INDEX 收款人帐户信息_收款人全称 ON 收款人帐户信息 (收款人全称);

-- Remitter accounts, one row per remitting company, in the order added.
CREATE TABLE 汇款人帐户信息 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  汇出公司名称 VARCHAR(100),
  税号 VARCHAR(30),
  会计 VARCHAR(20),
  汇出银行 VARCHAR(100),
  汇出账号 VARCHAR(50),
  单位主管 VARCHAR(20),
  电话 VARCHAR(30),
  复核 VARCHAR(20),
  记账 VARCHAR(20),
  汇出省 VARCHAR(20),
  汇出县市 VARCHAR(20),
  代码1 VARCHAR(30),
  代码2 VARCHAR(30),
  代码3 VARCHAR(30),
  代码4 VARCHAR(30),
  代码5 VARCHAR(30),
  代码6 VARCHAR(30),
  代码7 VARCHAR(30),
  代码8 VARCHAR(30),
  联系人 VARCHAR(20),
  申请人名称 VARCHAR(100),
  申请人地址 VARCHAR(100),
  申请人邮编 VARCHAR(10),
  联系人电话 VARCHAR(30),
  汇款人其他1 VARCHAR(100),
  汇款人其他2 VARCHAR(100),
  汇款人其他3 VARCHAR(100)
);

-- Selectable values per item name; the currency box lists those of 币种.
CREATE TABLE 字典 (
  字段名称 VARCHAR(50),
  字典内容 VARCHAR(100)
);
CREATE INDEX 字典_字段名称 ON 字典 (字段名称);
INSERT INTO 字典 (字段名称, 字典内容) VALUES ('币种', '￥');
INSERT INTO 字典 (字段名称, 字典内容) VALUES ('币种', '$');

-- Operators; the first login adds the default one to an empty table.
CREATE TABLE 用户权限管理 (
  操作员姓名 VARCHAR(20),
  密码 VARCHAR(128),
  修改数据 YESNO,
  删除数据 YESNO,
  管理员权限 YESNO,
  汇总数据 YESNO,
  查询数据 YESNO
);
