#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The authentication printer (Bematech MP-20) of the workstation: section "MP20" of
// ConfigCaminhos.ini, with a test print and a status test on the chosen port.
class TfConfigMP20 : public QDialog
{
    Q_OBJECT
public:
    explicit TfConfigMP20(QWidget *owner = nullptr);

    QString sArquivoIni;
    QComboBox *cbPorta;
    QLineEdit *edtAutDescr;
    QCheckBox *chkUsar;
    QLineEdit *edtTextoAutenticacao;
    QPushButton *btnAutenticarDocumento;
    QPushButton *btnStatus;
    QPlainTextEdit *memoStatus;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

public slots:
    void FormShow();
    void RetornaDadosINI();
    void bbOKClick();
    void btnAutenticarDocumentoClick();
    void btnStatusClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
};
