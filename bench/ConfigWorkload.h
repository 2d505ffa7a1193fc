#pragma once

// The store-level load and save of a whole configuration, shared by the
// benchmarks: the same calls the window's load and save make, without the window.

#include "config/ConfigSchema.h"
#include "config/ConfigStore.h"
#include "config/ConfigText.h"
#include "config/IniDocument.h"

#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace workload {

// Every owned key at its default, plus `variables` user variables and `logs` logs.
inline QByteArray fixture(int variables, int logs = 1)
{
    QByteArray out = "; scorekeep configuration\r\n";
    QString section;
    for (const schema::Key &key : schema::keys()) {
        if (key.section != section) {
            section = key.section;
            out += "\r\n\r\n[" + section.toLatin1() + "]\r\n";
        }
        if (key.form == schema::Form::ListEntry) {
            const int n = key.countKey == QLatin1String("number_of_logs") ? logs : int(key.defaults.size());
            for (int i = 0; i < n; ++i) {
                const QString v = i < key.defaults.size() ? key.defaults[i] : QStringLiteral("log%1.log").arg(i);
                out += key.key.toLatin1() + QByteArray::number(i) + '=' + v.toLatin1() + "\r\n";
                if (!key.pairedStem.isEmpty())
                    out += key.pairedStem.toLatin1() + QByteArray::number(i) + '='
                           + key.pairedDefaults.value(key.pairedConstant ? 0 : i).toLatin1() + "\r\n";
            }
        } else if (key.form == schema::Form::Count && key.key == QLatin1String("number_of_logs")) {
            out += key.key.toLatin1() + '=' + QByteArray::number(logs) + "\r\n";
        } else {
            out += key.key.toLatin1() + '=' + key.defaults.value(0).toLatin1() + "\r\n";
        }
    }
    out += "\r\n\r\n" + schema::UserVarsHeader.toLatin1() + "\r\n";
    for (int i = 0; i < variables; ++i)
        out += "var" + QByteArray::number(i) + " = value number " + QByteArray::number(i) + "\r\n";
    return out;
}

// What a whole load gives, by key, so that the save writes the same keys.
struct Loaded {
    QHash<QString, QString> values;           // single keys
    QHash<QString, QStringList> entries;      // list stems: one text per entry
    QHash<QString, QStringList> pairedValues; // paired stems (highlight colours)
    QList<QPair<QString, QString>> variables;
};

// One read of the file; every key asked for, then the user-variable scan.
inline Loaded load(const ConfigStore &store)
{
    Loaded result;
    IniDocument document;
    store.loadDocument(document);
    for (const schema::Key *key : schema::loadOrder()) {
        const QByteArray section = key->readSection.toLatin1();
        if (key->form == schema::Form::ListEntry) {
            const int n = configtext::decode(document.value(section, key->countKey.toLatin1())).toInt();
            QStringList &entries = result.entries[key->key];
            for (int i = 0; i < n; ++i) {
                entries << configtext::decode(document.value(section, key->key.toLatin1() + QByteArray::number(i)));
                if (!key->pairedStem.isEmpty() && !key->pairedConstant)
                    result.pairedValues[key->key] << configtext::decode(
                        document.value(section, key->pairedStem.toLatin1() + QByteArray::number(i)));
            }
        } else {
            result.values.insert(key->key, configtext::decode(document.value(section, key->key.toLatin1())));
        }
    }
    bool in = false;
    const QByteArray varsHeader = schema::UserVarsHeader.toLatin1();
    const QByteArray varsSection = schema::UserVarsSection.toLatin1();
    document.forEachLine([&](QByteArrayView line) {
        const QByteArrayView t = configtext::trimmedBlanks(line);
        const bool header = t.size() == varsHeader.size() && t.toByteArray().toUpper() == varsHeader;
        if (header)
            in = true;
        else if (t.startsWith('['))
            in = false;
        if (!in || header || t.startsWith(';') || t.startsWith("//") || !t.contains('='))
            return;
        const QByteArrayView name = configtext::trimmedBlanks(t.first(t.indexOf('=')));
        result.variables.append(
            {configtext::decode(name.toByteArray()), configtext::decode(document.value(varsSection, name))});
    });
    return result;
}

// One read and one replacement of the file: clearing, then every key written.
// The section's bytes and the numbered keys are made as the window makes them:
// once, not per key.
inline bool save(const ConfigStore &store, const Loaded &loaded)
{
    IniDocument document;
    if (!store.loadDocument(document))
        return false;
    ConfigStore::ClearConfigSections(document);
    QString lastSection;
    QByteArray section;
    QString numbered;
    const auto key = [&numbered](const QString &stem, int i) -> QStringView {
        numbered.resize(0);
        numbered.append(stem).append(QString::number(i));
        return numbered;
    };
    for (const schema::Key &entry : schema::keys()) {
        if (entry.section != lastSection) {
            lastSection = entry.section;
            section = entry.section.toLatin1();
        }
        if (entry.form == schema::Form::ListEntry) {
            const QStringList entries = loaded.entries.value(entry.key);
            const QStringList paired = loaded.pairedValues.value(entry.key);
            for (int i = 0; i < entries.size(); ++i) {
                document.setText(section, key(entry.key, i), entries[i]);
                if (!entry.pairedStem.isEmpty())
                    document.setText(section, key(entry.pairedStem, i),
                                     entry.pairedConstant ? entry.pairedDefaults.value(0) : paired.value(i));
            }
        } else if (entry.form == schema::Form::Count) {
            // The count of the list whose entries follow.
            const schema::Key *list = nullptr;
            for (const schema::Key &candidate : schema::keys())
                if (candidate.form == schema::Form::ListEntry && candidate.countKey == entry.key)
                    list = &candidate;
            document.setText(section, entry.key, QString::number(list ? loaded.entries.value(list->key).size() : 0));
        } else {
            document.setText(section, entry.key, loaded.values.value(entry.key));
        }
    }
    document.setTexts(schema::UserVarsSection.toLatin1(), loaded.variables);
    return store.saveDocument(document);
}

// Puts a fixture where the store will find it.
inline bool writeFixture(const ConfigStore &store, const QByteArray &bytes)
{
    QFile f(store.ConfigFilePath());
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Reading the file and replacing it once with the same bytes, the same way.
inline bool copyInPlace(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    in.close();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}

// The middle value; of an even count, the upper of the two middle ones.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median of `runs` timings in milliseconds.
inline double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(std::move(times));
}

// Medians of `runs` timings of a and of b, taken in turn (a, b, a, b, ...), so
// that both meet the same state of the disk and its cache.
inline void pairedMedianMs(int runs, const std::function<void()> &a, const std::function<void()> &b,
                           double *aMs, double *bMs)
{
    std::vector<double> aTimes, bTimes;
    for (int i = 0; i < runs; ++i) {
        aTimes.push_back(medianMs(1, a));
        bTimes.push_back(medianMs(1, b));
    }
    *aMs = median(std::move(aTimes));
    *bMs = median(std::move(bTimes));
}

} // namespace workload
