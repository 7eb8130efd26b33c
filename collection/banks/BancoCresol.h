#pragma once

#include "collection/banks/BradescoFamily400.h"

// Cresol (SC/RS), collected through Bradesco: the slips carry Bradesco's number (237) and
// name, an eleven-digit nosso número with Bradesco's check digit over the carteira and the
// number, and Bradesco's free field (agency, carteira, nosso número, account, "0"). CNAB 400
// remittance (header with the payee's convênio, one detail per title, a message record when
// the title has more than one message line, trailer) and CNAB 400 return. Its occurrence
// tables are Bradesco's, with a CNAB 240 group chosen when the component's LayoutRemessa is
// c240; its motive texts are those of the classic CNAB 400 table.
class TTucaBancoCresol : public BradescoFamily400
{
public:
    explicit TTucaBancoCresol(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;

};
