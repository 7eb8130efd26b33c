#pragma once

#include "core/FormBaseDialogo.h"
#include <QStringList>

class PathEdit;
class QLabel;
class QPushButton;
class RadioGroup;

// "Importar Produtos": creates products from the product file of the NF-e issuer program, a
// pipe-separated text in Windows-1252 whose first line begins "PRODUTO|" and whose product
// lines begin "I|" (description, barcode, NCM, three ignored fields, unit price).
class TfImportarProdutos : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfImportarProdutos(QWidget *owner = nullptr);

    PathEdit *EdtDiretorio;
    RadioGroup *rbOpcoes;
    QPushButton *bbImportar;
    QPushButton *bbCancelar;

    // The import of the issuer's file: every product of the file, or none, in one
    // transaction. True when at least one product line was written. A file with a barcode
    // twice, a barcode another product has, a negative price or an NCM that is not eight
    // digits is refused whole, its lines named.
    bool ImportarArquivoEmissor(const QString &arquivo);
    // The NCM codes the last import found unregistered and registered for its products.
    QStringList NcmCadastrados;
    // What else the last import registered because the shop had none (a zero ICMS rate, a
    // brand, a sector), as the user is told it.
    QStringList Cadastrados;

    // "12345678" as "1234.56.78".
    static QString formataNcm(const QString &ncm);

public slots:
    void bbImportarClick();
};
