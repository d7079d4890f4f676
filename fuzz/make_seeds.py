#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into <folder>/<target>/, made from the real
result history and the operator page kept in tests/fixtures."""
import csv
import io
import json
import os
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
ALPHABET = b"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_"


def history(name):
    with open(os.path.join(FIXTURES, "results", name), newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f, delimiter=";"))


def display(amount):
    """1234567.89 -> "1.234.567,89", as the files and pages write money."""
    units, _, cents = f"{float(amount or 0):.2f}".partition(".")
    groups = []
    while len(units) > 3:
        groups.insert(0, units[-3:])
        units = units[:-3]
    groups.insert(0, units)
    return ".".join(groups) + "," + cents


def update_line(row, lottery):
    code = "600" if lottery == 60 else "26" + row["sorteio"]
    line = row["concurso"].zfill(6) + code + row["data"].replace("-", "")
    line += "".join(row[f"d{i}"].zfill(2) for i in range(1, 7))
    line += (row["ganhadores6"] or "0").zfill(3) + (row["ganhadores5"] or "0").zfill(6)
    line += (row["ganhadores4"] or "0").zfill(9)
    for tier in ("premio6", "premio5", "premio4"):
        line += display(row[tier]).rjust(14)
    return line + ("Concurso " + row["concurso"]).ljust(30) + "X"


def service_answer(first, second):
    """One contest as the operator's results service answers it (JSON)."""
    tiers = []
    for draw, offset in ((first, 0), (second, 4)):
        if draw is None:
            continue
        for faixa, hits in ((1, "6"), (2, "5"), (3, "4")):
            if draw["ganhadores" + hits]:
                tiers.append({"descricaoFaixa": hits + " acertos", "faixa": faixa + offset,
                              "numeroDeGanhadores": int(draw["ganhadores" + hits]),
                              "valorPremio": float(draw["premio" + hits])})
    numbers = [first[f"d{i}"].zfill(2) for i in range(1, 7)]
    day = "/".join(reversed(first["data"].split("-")))
    answer = {"acumulado": False, "dataApuracao": day, "dezenasSorteadasOrdemSorteio": numbers,
              "listaDezenas": numbers, "listaRateioPremio": tiers, "numero": int(first["concurso"]),
              "listaDezenasSegundoSorteio":
                  [second[f"d{i}"].zfill(2) for i in range(1, 7)] if second else None,
              "valorEstimadoProximoConcurso": float(first["estimativa"] or 0)}
    return json.dumps(answer, ensure_ascii=False)


def encode(text):
    padded = text + b"\0" * (-len(text) % 3)
    out = bytearray()
    for i in range(0, len(padded), 3):
        n = padded[i] + 256 * padded[i + 1] + 65536 * padded[i + 2]
        out += bytes(ALPHABET[(n >> s) % 64] for s in (0, 6, 12, 18))
    return bytes(out)


def main(folder):
    seeds = {}
    mega, dupla = history("megasena.csv"), history("duplasena.csv")

    with open(os.path.join(FIXTURES, "operator-pages", "d_megasc_2340.htm"), "rb") as f:
        page = f.read().split(b"\n")
    seeds["fuzz_operator_page"] = {
        "inicio.htm": b"\n".join(page[:70]),
        "fim.htm": b"\n".join(page[:1] + page[-80:]),
        "crlf.htm": b"\r\n".join(page[:50]),
    }

    seeds["fuzz_page_table"] = dict(seeds["fuzz_operator_page"])
    seeds["fuzz_page_table"]["marcacao.htm"] = (
        b"<title>T</title><table><tr><th colspan=2>&lt;img src=\"/dev/zero\"&gt;</th></tr>\n"
        b"<tr><td rowspan=\"3\"><b style=\"font-size:90px\">X</b></td><td>&#x41;&amp</td>\n"
        b"</table>")

    seeds["fuzz_update_file"] = {
        "megasena.rsx": "\r\n".join(update_line(r, 60) for r in mega[:10] + mega[-10:]),
        "duplasena.rsx": "\r\n".join(update_line(r, 26) for r in dupla[:10] + dupla[-10:]),
    }

    bets = {}
    for i, row in enumerate(mega[:3] + dupla[-3:]):
        bets[f"aposta{i}.txt"] = "".join(row[f"d{k}"].zfill(2) for k in range(1, 7))
    bets["com_texto.txt"] = bets["aposta0.txt"] + " R$ 2,00\r"
    seeds["fuzz_bet_line"] = bets
    seeds["fuzz_bet_file"] = {
        "crlf.txt": "\r\n".join(bets.values()),
        "bom_cr.txt": b"\xef\xbb\xbf" + "\r".join(bets.values()).encode("cp1252"),
        "longa.txt": bets["aposta0.txt"] + " " * 1100 + "\n" + bets["aposta1.txt"],
    }

    config = [
        "[DBCONFIG]", "ConnectionName=Zephano", "DriverName=UIB FireBird200", "",
        "[DBPARAMS]", "Database=dados\\zephano.fdb", "Password=" + encode(b"segredo").decode(),
        "RoleName=Admin", "ServerCharSet=Win1252", "User_Name=ZEPHANO", "",
        "[ACCESS]", "LoginPrompt=0", "UserName=ZEPHANO", "Password=", "",
        "[UPDATES]", "DS_Ultimo_Concurso=000", "DS_Data_Concurso=19010101",
        "MS_Ultimo_Concurso=2340", "MS_Nome_Arquivo=msresult.rsx",
    ]
    text = "\r\n".join(config).encode("cp1252")
    seeds["fuzz_config_file"] = {f"chave{k}.cfg": bytes([k]) + text for k in range(4)}
    seeds["fuzz_config_file"]["acento.cfg"] = b"\x00[DBPARAMS]\nDatabase=c:\\apura\xe7\xe3o\n"

    seeds["fuzz_password_codec"] = {
        "senha.txt": b"segredo",
        "codificada.txt": encode(b"segredo"),
        "vazia.txt": b"",
        "longa.txt": encode(bytes(range(256))),
    }

    seeds["fuzz_money_text"] = {
        f"premio{i}.txt": display(row["premio5"]) for i, row in enumerate(mega[-5:])
    }
    seeds["fuzz_money_text"]["moeda.txt"] = "R$ 1.234.567,89"
    seeds["fuzz_money_text"]["curto.txt"] = "12,5"

    def quick_game(rows, separator="-", end="\n"):
        return end.join(separator.join(r[f"d{k}"].zfill(2) for k in range(1, 7)) for r in rows)

    seeds["fuzz_quick_game_text"] = {
        "dupla.txt": quick_game(dupla[-12:]),
        "mega.txt": quick_game(mega[-3:], " ", "\r\n") + "\n",
        "barras.txt": quick_game(mega[:2], "/"),
        "instrucoes.txt": "Para gerar as cartelas observe o seguinte:\n1. Informe uma aposta por "
                          "linha;\n" + quick_game(mega[:1]),
    }

    seeds["fuzz_service_answer"] = {
        "mega.json": service_answer(mega[-2], None),
        "mega_antigo.json": service_answer(mega[0], None),
        "dupla.json": service_answer(dupla[-4], dupla[-3]),
        "dupla_antigo.json": service_answer(dupla[0], dupla[1]),
        "expoente.json": '{"numero":1,"valorPremio":3.5E7,"x":[true,null,"\\u00e7"]}',
    }

    zips = {}
    for name, method in (("deflate.zip", zipfile.ZIP_DEFLATED), ("stored.zip", zipfile.ZIP_STORED)):
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", method) as archive:
            archive.writestr("d_megasc.htm", b"\n".join(page[:40]))
            if method == zipfile.ZIP_STORED:
                archive.writestr("pasta/d_dplsen.htm", b"<html></html>")
        zips[name] = buffer.getvalue()
    seeds["fuzz_zip_extract"] = zips

    for target, files in seeds.items():
        os.makedirs(os.path.join(folder, target), exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(folder, target, name), "wb") as f:
                f.write(data.encode("cp1252") if isinstance(data, str) else data)


if __name__ == "__main__":
    main(sys.argv[1])
