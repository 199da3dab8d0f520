// Each plane's record states how fast it turns at 30°, 45° and 60° of bank at its cruise speed; the
// flight model, flown level in that bank with the lever holding the speed, must turn that fast. The
// heavy planes turn slower than the light ones.
#include "content/planes/plane_record.h"
#include "platform/vehicles/attitude.h"
#include "platform/vehicles/flight_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace nq {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const GroundQuery kFlatSea = [](float, float) { return 0.0f; };

// Degrees of heading a second, flown level at `bank_deg` with the stick only, the lever holding the
// cruise speed; and the height it lost over the measured seconds.
struct Turn {
    float rate;
    float height_change;
};
Turn measured_turn(const PlaneRecord& plane, float bank_deg) {
    const FlightModel model(flight_params(plane.flight));
    const float cruise = model.params().cruise_speed;
    FlightState s = model.flying({0.0f, 800.0f, 0.0f}, 0.0f, cruise);
    FlightInput in;
    in.roll = bank_deg / plane.flight.max_bank;
    auto fly = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt) {
            in.throttle = std::clamp(model.cruise_throttle() + 0.2f * (cruise - s.airspeed), 0.0f, 1.0f);
            model.step(s, in, kDt, kFlatSea);
        }
    };
    fly(8.0f);  // rolled in and settled
    const float heading = attitude_of(s.orientation).heading, height = s.position.y;
    constexpr float kMeasure = 4.0f;
    fly(kMeasure);
    const float turned = std::abs(wrap_angle(attitude_of(s.orientation).heading - heading));
    return {glm::degrees(turned) / kMeasure, s.position.y - height};
}

TEST(PlaneTurnRates, EveryRecordStatesTheTurnItsFlightModelFlies) {
    for (const PlaneRecord& plane : builtin_planes()) {
        const std::array<float, 3> stated{plane.turn.bank_30, plane.turn.bank_45, plane.turn.bank_60};
        const std::array<float, 3> banks{30.0f, 45.0f, 60.0f};
        std::printf("%-18s", plane.name.c_str());
        for (std::size_t i = 0; i < banks.size(); ++i) {
            ASSERT_LE(banks[i], plane.flight.max_bank) << plane.name << " cannot bank " << banks[i] << "° by the stick";
            const Turn t = measured_turn(plane, banks[i]);
            std::printf("  %2.0f°: %5.1f °/s (stated %5.1f)", banks[i], t.rate, stated[i]);
            EXPECT_NEAR(t.rate, stated[i], 0.05f * stated[i] + 0.2f) << plane.name << " at " << banks[i] << "° of bank";
            EXPECT_LT(std::abs(t.height_change), 10.0f)
                << plane.name << " holds its height in a " << banks[i] << "° turn";
        }
        std::printf("\n");
    }
}

TEST(PlaneTurnRates, HeavyPlanesTurnSlowerThanLightOnes) {
    std::vector<const PlaneRecord*> by_mass;
    for (const PlaneRecord& p : builtin_planes()) by_mass.push_back(&p);
    ASSERT_GE(by_mass.size(), 6u);
    std::sort(by_mass.begin(), by_mass.end(),
              [](const PlaneRecord* a, const PlaneRecord* b) { return a->flight.mass < b->flight.mass; });
    for (std::size_t light = 0; light < 3; ++light)
        for (std::size_t heavy = by_mass.size() - 3; heavy < by_mass.size(); ++heavy)
            for (float bank : {30.0f, 60.0f})
                EXPECT_LT(measured_turn(*by_mass[heavy], bank).rate, measured_turn(*by_mass[light], bank).rate)
                    << by_mass[heavy]->name << " against " << by_mass[light]->name << " at " << bank << "°";
}

}  // namespace
}  // namespace nq
