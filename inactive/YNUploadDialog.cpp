/*
 * Builds a fixed grid of result fields, two file choosers and a cancel and submit pair, then
 * connects the buttons to the slots by object name. The creator fills the form with setData, runs
 * the dialog and, once it is accepted, reads the two paths back. The path fields are the only
 * store of the choice: the select slots write them, the submit slot tests them and the accessors
 * return them.
 */
#include "inactive/YNUploadDialog.h"

#include "core/ConfigIni.h"
#include "widgets/ModalSeam.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>

YNUploadDialog::YNUploadDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("上传数据及图片"));
    setMinimumWidth(400);
    // Takes just the "?" button off the title bar and keeps the other window flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *grid = new QGridLayout(this);
    const QString labels[kValueRows] = {tr("孔槽编号:"),     tr("设备编号:"),     tr("孔（槽）深(m):"),
                                        tr("沉渣厚度(m):"),   tr("平均孔径(mm):"), tr("最大孔径(mm):"),
                                        tr("最小孔径(mm):"), tr("垂直度(%):")};
    // The index is shared: labels, these starting texts, the edits and the items of setData must
    // keep the same order. A starting text stays visible until setData reaches its row.
    const char *initial[kValueRows] = {"1", "1", "10.00", "10.00", "1000", "1000", "1000", "0.3"};
    for (int row = 0; row < kValueRows; ++row) {
        grid->addWidget(new QLabel(labels[row], this), row, 0);
        m_pValueEdits[row] = new QLineEdit(QLatin1String(initial[row]), this);
        grid->addWidget(m_pValueEdits[row], row, 1);
    }

    // From here the grid rows are literals that continue after the eight value rows (0 to 7); a
    // change of kValueRows means shifting them all.
    grid->addWidget(new QLabel(tr("影像图路径:"), this), 8, 0);
    m_pBtnSelectGrayImage = new QPushButton(tr("选择"), this);
    m_pBtnSelectGrayImage->setObjectName(QStringLiteral("btnSelectGrayImage"));
    m_pImagePathEdit = new QLineEdit(this);
    grid->addWidget(m_pBtnSelectGrayImage, 9, 0);
    grid->addWidget(m_pImagePathEdit, 9, 1);

    grid->addWidget(new QLabel(tr("Excel路径:"), this), 10, 0);
    m_pBtnSelectExcel = new QPushButton(tr("选择"), this);
    m_pBtnSelectExcel->setObjectName(QStringLiteral("btnSelectExcel"));
    m_pExcelPathEdit = new QLineEdit(this);
    grid->addWidget(m_pBtnSelectExcel, 11, 0);
    grid->addWidget(m_pExcelPathEdit, 11, 1);

    grid->addWidget(new QLabel(tr("质量评价:"), this), 12, 0);
    m_pQualityEdit = new QTextEdit(this);
    m_pQualityEdit->setPlainText(QStringLiteral("12312312"));
    // Set here because the loop at the end finds QLineEdit children only, and this is a QTextEdit.
    m_pQualityEdit->setReadOnly(true);
    // Spans rows 13 and 14, so the next label must start below them.
    grid->addWidget(m_pQualityEdit, 13, 0, 2, 3);

    grid->addWidget(new QLabel(tr("处理时间:"), this), 16, 0);
    m_pProcessTimeEdit = new QLineEdit(this);
    grid->addWidget(m_pProcessTimeEdit, 16, 1);

    m_pBtnCancel = new QPushButton(tr("取消"), this);
    m_pBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_pBtnConfirm = new QPushButton(tr("提交"), this);
    m_pBtnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    grid->addWidget(m_pBtnCancel, 17, 0);
    grid->addWidget(m_pBtnConfirm, 17, 1);

    // The values are shown, not edited; the paths come from the file dialog only.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setReadOnly(true);

    // Has to come last: it looks up existing children by object name, so btnConfirm's clicked
    // signal reaches on_btnConfirm_clicked only if the button is already created and named.
    QMetaObject::connectSlotsByName(this);
}

YNUploadDialog::~YNUploadDialog() = default;

void YNUploadDialog::setData(const QStringList &values)
{
    // A short list only warns and is still used: with nine items the value rows and the processing
    // time are filled and the quality text stays. Items after the tenth are ignored.
    if (values.size() < kValueRows + 2)
        qWarning("YNUploadDialog::setData: %d values for 10 fields; the rest are left as they are",
                 int(values.size()));
    for (int i = 0; i < kValueRows && i < values.size(); ++i)
        m_pValueEdits[i]->setText(values.at(i));
    if (values.size() > kValueRows)
        m_pProcessTimeEdit->setText(values.at(kValueRows));
    if (values.size() > kValueRows + 1)
        m_pQualityEdit->setPlainText(values.at(kValueRows + 1));
}

QString YNUploadDialog::imagePath() const
{
    return m_pImagePathEdit->text();
}

QString YNUploadDialog::excelPath() const
{
    return m_pExcelPathEdit->text();
}

QString YNUploadDialog::selectFile(QWidget *parent, bool excel)
{
    const QString dir = readConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR),
                                   QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                            .toString();
    // Gives for example "Excel (*.xls *.xlsx)". The patterns stay outside tr(), so a translation
    // can change the caption but not which files match.
    const QString filter = excel ? QStringLiteral("%1 (%2)").arg(tr("Excel"), QStringLiteral("*.xls *.xlsx"))
                                 : QStringLiteral("%1 (%2)").arg(tr("图片"), QStringLiteral("*.png *.jpg"));
    const QString path = Modal::getOpenFileName(parent, tr("打开文件"), dir, filter);
    // A folder or a file that no longer exists is treated like no choice.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    return path;
}

void YNUploadDialog::on_btnSelectGrayImage_clicked()
{
    // An empty result is written too, so a selection that yields no file clears the earlier path
    // and submitting asks for it again.
    m_pImagePathEdit->setText(selectFile(this, false));
}

void YNUploadDialog::on_btnSelectExcel_clicked()
{
    m_pExcelPathEdit->setText(selectFile(this, true));
}

void YNUploadDialog::on_btnConfirm_clicked()
{
    // Each missing path gets its own message and leaves the dialog open, the image first. Whether
    // the file exists was tested when it was selected, not here.
    if (m_pImagePathEdit->text().isEmpty()) {
        Modal::message(this, QMessageBox::Warning, tr("提示"), tr("请选择上传的影像图！"), QMessageBox::Ok);
        return;
    }
    if (m_pExcelPathEdit->text().isEmpty()) {
        Modal::message(this, QMessageBox::Warning, tr("提示"), tr("请选择上传的柱状图！"), QMessageBox::Ok);
        return;
    }
    // Closes the dialog with the Accepted result; the fields keep their texts, so the paths can
    // still be read while the object lives.
    accept();
}

void YNUploadDialog::on_btnCancel_clicked()
{
    reject();
}
