#pragma once

#include <QString>

#include <functional>

class ClientDataSet;

// Stock addresses in three levels (address, height, number) and the moves of romaneio rows
// between them.
namespace EnderecoEstoque {

// A place chosen by the user: its three keys and the text the romaneio row shows.
struct Local
{
    QString texto;
    int idEndereco = 0;
    int idAltura = 0;
    int idNumero = 0;
};

// The text a screen shows for a place: "RUA 1: B-3".
QString textoLocal(const QString &endereco, const QString &altura, const QString &numero);

// The position of a height bound: A..Z give 1..26, a digit 1..9 stands for itself; 0 when the
// text is no such letter or digit.
int posicaoAltura(const QString &limite);

// Creates, for every height from the first bound to the last (letters), the numbers from
// nIni to nFim, each height and its numbers committed together. progresso is called after
// each height with the count done so far. Raises Error; the heights already made stay.
void gerarAlturasNumeros(int idEndereco, int idEmpresa, const QString &alturaIni,
                         const QString &alturaFim, int nIni, int nFim,
                         const std::function<void(int)> &progresso = {});

// Puts every marked row ("S" in xMarcar) of the romaneio list with a balance above zero at
// the place, each row's move and its history row in one transaction. A row that fails is
// reported (onErro) and the others go on. Returns how many rows moved.
int alocar(ClientDataSet *romaneios, const Local &local, int idEmpresa, int idUsuario,
           const std::function<void(const QString &)> &onErro = {});

} // namespace EnderecoEstoque
