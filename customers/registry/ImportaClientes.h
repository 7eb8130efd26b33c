#pragma once

#include <QDate>
#include "core/FormBaseDialogo.h"
#include <QList>
#include <QString>

class PathEdit;
class QComboBox;
class QLabel;
class QPushButton;

// One customer of the issuer program's export, as read from its "E|" line.
struct TCliente
{
    int pID = 0, pID_Empresa = 0, pID_CLienteTipo = 0, pID_Vendedor = 0;
    QString pNome, pRazao, pEndereco, pEnderecoNum, pComplemento, pBairro;
    int pID_Municipio = 0;
    QString pCEP, pUF, pFONE, pCelular, pEmail, pPF_J, pRG, pCPF, pCNPJ, pIE, pSUFRAMA;
    QDateTime pDTNascto;
    // The municipality's name as the file gives it, upper case (looked up on import).
    QString sMunicipio;
};

// "Importação de Clientes": adds to the company the customers of the text export of a free
// electronic-invoice issuer program ("CLIENTE|" header, one "E|" line per customer) whose
// CPF or CNPJ the company has not registered yet.
class TfrmImportaClientes : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmImportaClientes(QWidget *owner = nullptr);

    QComboBox *cbTipoImportacao;
    QLabel *imgEmissor;
    PathEdit *edtArquivo;
    QPushButton *btnImportar, *btnCancelar;
    // Whether the user's profile may add customers (the registry's insert right).
    bool bPodeIncluir = true;

    // The customer of one "E|" line (the document formatted, the name upper-cased where the
    // file has it so). Missing fields stay empty.
    static TCliente LerLinha(const QString &linha);
    // Reads the file and inserts the new customers; true when at least one "E|" line was
    // read. Tells the user what stops it.
    bool ImportarArquivo(const QString &arquivo);

public slots:
    void btnImportarClick();
    void cbTipoImportacaoChange();

private:
    bool inserir(const TCliente &c);
};
