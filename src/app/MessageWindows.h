#pragma once
#include <QDialog>

// Notice window "软件提示": the text in red 16-pixel 宋体 and one button "确定".
class NoticeWindow : public QDialog {
    Q_OBJECT
public:
    explicit NoticeWindow(const QString &text, QWidget *parent = nullptr);
};

// Question window "提示窗口": the text in red with "是" and "否". Accepted means
// "是"; "否" and any other way of closing it reject.
class QuestionWindow : public QDialog {
    Q_OBJECT
public:
    explicit QuestionWindow(const QString &text, QWidget *parent = nullptr);
};
