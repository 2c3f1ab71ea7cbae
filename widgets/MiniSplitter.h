#pragma once
// The splitter of the pages: a one-pixel black line that still offers a wider grip to the
// mouse, and panes that never collapse.

#include <QSplitter>
#include <QSplitterHandle>

class MiniSplitterHandle : public QSplitterHandle
{
public:
    MiniSplitterHandle(Qt::Orientation orientation, QSplitter *parent);
    ~MiniSplitterHandle() override = default;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

class MiniSplitter : public QSplitter
{
public:
    explicit MiniSplitter(QWidget *parent = nullptr);
    explicit MiniSplitter(Qt::Orientation orientation);
    ~MiniSplitter() override = default;

protected:
    QSplitterHandle *createHandle() override;
};
