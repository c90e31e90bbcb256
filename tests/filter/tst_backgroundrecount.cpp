/*
 * Checks that recount work runs off the GUI thread and its delivery runs on it. It also checks
 * that only the newest request is delivered, and that destroying the recount while work runs
 * neither blocks nor delivers. HeldWork pauses work between starting and finishing through two
 * semaphores. This lets a test make requests while the work is known to be running.
 */
#include "backgroundrecount.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Work that waits until the test lets it go, then reports whether it was superseded by then.
struct HeldWork
{
    // Held through shared pointers so that the work lambda owns copies which outlive this struct.
    std::shared_ptr<QSemaphore> started = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> release = std::make_shared<QSemaphore>();
    std::shared_ptr<std::atomic_bool> sawSuperseded = std::make_shared<std::atomic_bool>(false);

    BackgroundRecount::Work work(QStringList *delivered, const QString &name) const
    {
        // Copied into locals so that the lambda captures the shared pointers by value rather than
        // capturing this.
        auto started = this->started;
        auto release = this->release;
        auto saw = sawSuperseded;
        return [=](const std::atomic_bool &superseded) -> BackgroundRecount::Delivery {
            started->release();
            // Blocks the worker until the test releases it; superseded is read only afterwards, so
            // requests made in the meantime are visible.
            release->acquire();
            saw->store(superseded.load());
            return [=] { delivered->append(name); };
        };
    }
};

BackgroundRecount::Work immediate(QStringList *delivered, const QString &name)
{
    return [=](const std::atomic_bool &) -> BackgroundRecount::Delivery {
        return [=] { delivered->append(name); };
    };
}

} // namespace

class TestBackgroundRecount : public QObject
{
    Q_OBJECT

private slots:
    void deliversOnTheGuiThread();
    void onlyTheNewestIsDelivered();
    void destroyedWhileRunningNeitherWaitsNorDelivers();
};

void TestBackgroundRecount::deliversOnTheGuiThread()
{
    BackgroundRecount recount;
    QThread *ranOn = nullptr;
    QThread *deliveredOn = nullptr;
    QSignalSpy spy(&recount, &BackgroundRecount::delivered);

    recount.request([&](const std::atomic_bool &) -> BackgroundRecount::Delivery {
        ranOn = QThread::currentThread();
        return [&] { deliveredOn = QThread::currentThread(); };
    });

    QVERIFY(recount.isPending());
    // wait() returns true once delivered is emitted within its default timeout.
    QVERIFY(spy.wait());
    QVERIFY(ranOn && ranOn != thread());
    QCOMPARE(deliveredOn, thread());
    QVERIFY(!recount.isPending());
}

// The first is told it is superseded, the second is replaced before it
// starts, and only the third is delivered.
void TestBackgroundRecount::onlyTheNewestIsDelivered()
{
    BackgroundRecount recount;
    QStringList delivered;
    const HeldWork first;
    QSignalSpy spy(&recount, &BackgroundRecount::delivered);

    recount.request(first.work(&delivered, QStringLiteral("first")));
    // Waits up to ten seconds for the first work to start, so the later requests arrive while it
    // runs.
    QVERIFY(first.started->tryAcquire(1, 10000));
    recount.request(immediate(&delivered, QStringLiteral("second")));
    recount.request(immediate(&delivered, QStringLiteral("third")));
    first.release->release();

    QVERIFY(spy.wait());
    QCOMPARE(delivered, QStringList{QStringLiteral("third")});
    QVERIFY(first.sawSuperseded->load());
    // Gives any late delivery a moment to arrive before the count is checked.
    QTest::qWait(50);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!recount.isPending());
}

void TestBackgroundRecount::destroyedWhileRunningNeitherWaitsNorDelivers()
{
    QStringList delivered;
    const HeldWork held;
    auto recount = std::make_unique<BackgroundRecount>();
    recount->request(held.work(&delivered, QStringLiteral("held")));
    QVERIFY(held.started->tryAcquire(1, 10000));

    // The test expects reset to return while the work is still blocked on the release semaphore.
    recount.reset();
    held.release->release();

    QTRY_VERIFY(held.sawSuperseded->load());
    QTest::qWait(50);
    QVERIFY(delivered.isEmpty());
}

QTEST_GUILESS_MAIN(TestBackgroundRecount)
#include "tst_backgroundrecount.moc"
