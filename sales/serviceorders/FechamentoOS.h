#pragma once

#include <QDate>
#include <QString>

class QWidget;

// Closing and reopening a service order. Closing checks the cash book and the settings first,
// takes the payment through the sale's payment dialog and then writes, in one transaction,
// the payment rows, the closed state, the instalments, the cash movement with its two links
// and the audit row; the cheque dialog follows the commit. Reopening undoes all of it in one
// transaction. A failure in either leaves the order as it was.
class TFechamentoOS
{
public:
    explicit TFechamentoOS(int idOS);

    int IDOS;
    int IDUsuario = 0;
    int IDEmpresa = 0;
    // The customer as the screen shows it, for the cheque dialog.
    QString sNomeCliente, sCPF, sCNPJ;
    QWidget *Owner = nullptr;

    // Closing of the order selected into salesData().cdsOrdemServico; false when a check, the
    // payment dialog or the writing stopped it (the user was told).
    bool Fechar();
    // Reopening (after the master password, asked by the caller); false when refused.
    bool Reabrir();

    // The movement's description: one blank before each line's texts, or the fixed text.
    static QString DescricaoMovimento(bool listarItens, const QList<std::pair<QString, QString>> &linhas);

private:
    QString configuracao(const char *coluna) const;
    QDate dataOS() const;
};
