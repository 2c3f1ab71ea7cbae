#pragma once
// The image-filter parameters dialog. This build keeps the three values; the form is built by
// the parameter-dialogs work.

#include <QDialog>

class ImageFilterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImageFilterDialog(QWidget *parent = nullptr);

    void setParam1(int value) { m_nParam1 = value; }
    void setParam2(int value) { m_nParam2 = value; }
    void setForward(bool forward) { m_bForward = forward; }
    int param1() const { return m_nParam1; }
    int param2() const { return m_nParam2; }
    bool isForward() const { return m_bForward; }

private:
    int m_nParam1 = 100;
    int m_nParam2 = 300;
    bool m_bForward = false;
};
