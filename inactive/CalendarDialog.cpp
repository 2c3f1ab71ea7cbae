/*
 * Builds a frameless date picker by hand: a month calendar above a row with one button. The
 * constructor creates the widgets first and then adjusts them, and each show sets the calendar's
 * locale again. The button accepts the dialog, after which the caller reads the date from the
 * calendar itself.
 */
#include "inactive/CalendarDialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

CalendarDialog::CalendarDialog(QWidget *parent)
    : QDialog(parent)
{
    // Must come first: calendarWidget is null until setupUi has run.
    setupUi();
    calendarWidget->setGridVisible(true);
    setWindowFlags(Qt::FramelessWindowHint);
}

CalendarDialog::~CalendarDialog() = default;

void CalendarDialog::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CalendarDialog"));
    resize(697, 368);
    setStyleSheet(QStringLiteral("QDialog\n{\nborder-radius:0px;\nborder:2px solid rgb(24, 131, 215);\n}"));

    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    calendarWidget = new QCalendarWidget(this);
    calendarWidget->setObjectName(QStringLiteral("calendarWidget"));
    calendarWidget->setStyleSheet(QStringLiteral("QCalendarWidget QToolButton {\n\theight: 40px;\n\twidth: 150px;\n"
                                                 "\tfont-size: 24px;\n\ticon-size: 40px, 40px;\n}\n"));
    verticalLayout->addWidget(calendarWidget);

    // Made without a parent; addLayout below hands it to verticalLayout.
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    btnOK_2 = new QPushButton(this);
    btnOK_2->setObjectName(QStringLiteral("btnOK_2"));
    btnOK_2->setMinimumSize(QSize(80, 40));
    horizontalLayout->addWidget(btnOK_2);
    // Equal stretch for spacer and button: the button takes about the right half of the row.
    horizontalLayout->setStretch(0, 1);
    horizontalLayout->setStretch(1, 1);
    verticalLayout->addLayout(horizontalLayout);

    setWindowTitle(tr("Dialog"));
    btnOK_2->setText(tr("确定"));
    connect(btnOK_2, &QPushButton::clicked, this, &QDialog::accept);
    QMetaObject::connectSlotsByName(this);
}

QDate CalendarDialog::selectedDate() const
{
    // Gives the calendar's current selection even after a rejected dialog, so callers must check
    // the result of exec() themselves.
    return calendarWidget->selectedDate();
}

void CalendarDialog::showEvent(QShowEvent *)
{
    calendarWidget->setLocale(QLocale(QLocale::Chinese, QLocale::AnyCountry));
}
