/*
 * Checks reference counting with a probe that adds one to a caller's counter when it is destroyed,
 * so a test sees both the count and the moment of death.
 */
#include "engine/core/RefPtr.h"

#include <gtest/gtest.h>

namespace {

struct Probe : engine::RefCounted {
    explicit Probe(int* deaths)
        : deaths(deaths)
    {
    }
    ~Probe() override { ++*deaths; }
    int* deaths;
};

struct DerivedProbe : Probe {
    using Probe::Probe;
};

TEST(RefPtr, SharesOwnershipAndDestroysWithTheLastReference)
{
    int deaths = 0;
    engine::RefPtr<Probe> a = engine::makeRef<Probe>(&deaths);
    EXPECT_EQ(a->referenceCount(), 1u);
    {
        engine::RefPtr<Probe> b = a;
        EXPECT_EQ(a->referenceCount(), 2u);
        // The move hands over b's reference without adding one: the count stays 2 and b is empty.
        // Leaving the block then drops c, and a alone holds the probe.
        engine::RefPtr<Probe> c = std::move(b);
        EXPECT_EQ(a->referenceCount(), 2u);
        EXPECT_FALSE(b);
    }
    EXPECT_EQ(deaths, 0);
    a = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtr, SelfAssignmentAndUpcastKeepTheObjectAlive)
{
    int deaths = 0;
    engine::RefPtr<DerivedProbe> derived = engine::makeRef<DerivedProbe>(&deaths);
    engine::RefPtr<Probe> base = derived;
    base = base;
    EXPECT_EQ(base->referenceCount(), 2u);
    EXPECT_EQ(engine::refCast<DerivedProbe>(base), derived);
    derived.reset();
    base.reset();
    EXPECT_EQ(deaths, 1);
}

} // namespace
