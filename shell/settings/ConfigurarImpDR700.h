#pragma once

#include <QDialog>

class PathEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Starts the printer maker's configuration tool "ToolDarumaNaoFiscal.exe" from the program
// folder. The tool is not part of the system: where it was not installed there, the user is
// told so and nothing starts.
void IniciarFerramentaDaruma();

// The Daruma DR-700 receipt printer of the workstation: section "DR700" of ConfigCaminhos.ini
// (port, lines fed before the cut, dual product), with status and print tests on the port.
class TfConfigurarImpDR700 : public QDialog
{
    Q_OBJECT
public:
    explicit TfConfigurarImpDR700(QWidget *owner = nullptr);

    QString sArquivoIni;
    QComboBox *cbPorta;
    QSpinBox *seLinhas;
    QCheckBox *chkUsar;
    QPushButton *btnStatus;
    PathEdit *edtArquivo;
    QPushButton *btnImprimirArquivo;
    QLineEdit *edtTexto;
    QPushButton *btnImprimirTexto;
    QPushButton *btnChamaDaruma;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

    void FormCreate();

public slots:
    void bbOKClick();
    void btnStatusClick();
    void btnImprimirArquivoClick();
    void btnImprimirTextoClick();
    void btnChamaDarumaClick();
};
