// Made by scripts/embed-planes from assets/planes.json; do not edit by hand.
#include "content/planes/plane_record.h"

namespace nq {

std::string_view builtin_planes_file() {
    return R"json({
  "planes": [
    {"name": "Sparrow Trainer", "price": 0, "airframe": "trainer",
     "livery": {"body": [0.96, 0.96, 0.97], "trim": [0.86, 0.2, 0.2]},
     "flight": {"mass": 800, "thrust_to_weight": 0.4, "stall_speed": 20, "max_speed": 55, "lift_slope": 5.0, "lift_at_zero": 0.3, "lift_max": 1.5, "roll_rate": 80, "pitch_rate": 25, "yaw_rate": 15, "max_bank": 60, "max_load": 3.5, "gear_height": 1.2, "steer_rate": 0.7, "brake_decel": 4.0},
     "turn_rates": {"bank_30": 7.9, "bank_45": 13.8, "bank_60": 24.2}},
    {"name": "Kestrel Sport", "price": 600, "airframe": "sport",
     "livery": {"body": [0.98, 0.78, 0.18], "trim": [0.15, 0.25, 0.55]},
     "flight": {"mass": 1100, "thrust_to_weight": 0.65, "stall_speed": 30, "max_speed": 105, "lift_slope": 4.8, "lift_at_zero": 0.22, "lift_max": 1.35, "roll_rate": 140, "pitch_rate": 42, "yaw_rate": 22, "max_bank": 70, "max_load": 7.0, "gear_height": 1.2, "steer_rate": 0.6, "brake_decel": 5.0},
     "turn_rates": {"bank_30": 4.1, "bank_45": 7.2, "bank_60": 12.5}},
    {"name": "Old Quendral", "price": 1200, "airframe": "biplane",
     "livery": {"body": [0.8, 0.18, 0.16], "trim": [0.95, 0.9, 0.8]},
     "flight": {"mass": 750, "thrust_to_weight": 0.6, "stall_speed": 24, "max_speed": 85, "lift_slope": 5.0, "lift_at_zero": 0.25, "lift_max": 1.4, "roll_rate": 150, "pitch_rate": 45, "yaw_rate": 25, "max_bank": 70, "max_load": 7.0, "gear_height": 1.1, "steer_rate": 0.7, "brake_decel": 4.5},
     "turn_rates": {"bank_30": 5.1, "bank_45": 8.9, "bank_60": 15.4}},
    {"name": "Gull Seaplane", "price": 2000, "airframe": "seaplane",
     "livery": {"body": [0.95, 0.95, 0.92], "trim": [0.1, 0.55, 0.75]},
     "flight": {"mass": 1000, "thrust_to_weight": 0.42, "stall_speed": 19, "max_speed": 56, "lift_slope": 5.0, "lift_at_zero": 0.35, "lift_max": 1.6, "roll_rate": 85, "pitch_rate": 28, "yaw_rate": 16, "max_bank": 60, "max_load": 3.8, "gear_height": 1.5, "steer_rate": 0.7, "brake_decel": 4.0},
     "turn_rates": {"bank_30": 7.8, "bank_45": 13.5, "bank_60": 23.7}},
    {"name": "Island Hopper", "price": 3000, "airframe": "twin",
     "livery": {"body": [0.9, 0.92, 0.95], "trim": [0.2, 0.6, 0.3]},
     "flight": {"mass": 4000, "thrust_to_weight": 0.38, "stall_speed": 29, "max_speed": 90, "lift_slope": 5.0, "lift_at_zero": 0.3, "lift_max": 1.45, "roll_rate": 70, "pitch_rate": 24, "yaw_rate": 12, "max_bank": 60, "max_load": 3.5, "gear_height": 1.8, "steer_rate": 0.5, "brake_decel": 4.5},
     "turn_rates": {"bank_30": 4.8, "bank_45": 8.4, "bank_60": 14.6}},
    {"name": "Swift Bizjet", "price": 4200, "airframe": "bizjet",
     "livery": {"body": [0.2, 0.22, 0.28], "trim": [0.85, 0.7, 0.3]},
     "flight": {"mass": 9000, "thrust_to_weight": 0.42, "stall_speed": 33, "max_speed": 118, "lift_slope": 4.5, "lift_at_zero": 0.2, "lift_max": 1.3, "roll_rate": 75, "pitch_rate": 26, "yaw_rate": 12, "max_bank": 60, "max_load": 3.8, "gear_height": 1.6, "steer_rate": 0.5, "brake_decel": 5.0},
     "turn_rates": {"bank_30": 3.7, "bank_45": 6.4, "bank_60": 11.1}},
    {"name": "Coastal Regional", "price": 5600, "airframe": "regional",
     "livery": {"body": [0.96, 0.96, 0.98], "trim": [0.95, 0.45, 0.1]},
     "flight": {"mass": 14000, "thrust_to_weight": 0.36, "stall_speed": 33, "max_speed": 108, "lift_slope": 5.0, "lift_at_zero": 0.3, "lift_max": 1.45, "roll_rate": 55, "pitch_rate": 20, "yaw_rate": 10, "max_bank": 62, "max_load": 3.0, "gear_height": 2.0, "steer_rate": 0.45, "brake_decel": 4.5},
     "turn_rates": {"bank_30": 4.0, "bank_45": 7.0, "bank_60": 12.2}},
    {"name": "Bay Liner", "price": 7200, "airframe": "airliner",
     "livery": {"body": [0.97, 0.97, 0.99], "trim": [0.12, 0.32, 0.7]},
     "flight": {"mass": 40000, "thrust_to_weight": 0.34, "stall_speed": 32, "max_speed": 115, "lift_slope": 4.6, "lift_at_zero": 0.25, "lift_max": 1.4, "roll_rate": 60, "pitch_rate": 20, "yaw_rate": 9, "max_bank": 60, "max_load": 2.8, "gear_height": 2.3, "steer_rate": 0.4, "brake_decel": 4.5},
     "turn_rates": {"bank_30": 3.8, "bank_45": 6.6, "bank_60": 11.4}},
    {"name": "Heavy Lifter", "price": 9000, "airframe": "cargo",
     "livery": {"body": [0.46, 0.52, 0.44], "trim": [0.25, 0.28, 0.24]},
     "flight": {"mass": 60000, "thrust_to_weight": 0.34, "stall_speed": 34, "max_speed": 114, "lift_slope": 4.6, "lift_at_zero": 0.28, "lift_max": 1.45, "roll_rate": 55, "pitch_rate": 20, "yaw_rate": 8, "max_bank": 60, "max_load": 2.6, "gear_height": 2.5, "steer_rate": 0.35, "brake_decel": 4.0},
     "turn_rates": {"bank_30": 3.8, "bank_45": 6.6, "bank_60": 11.5}},
    {"name": "Quendral Jumbo", "price": 11000, "airframe": "jumbo",
     "livery": {"body": [0.98, 0.98, 0.98], "trim": [0.7, 0.1, 0.35]},
     "flight": {"mass": 90000, "thrust_to_weight": 0.34, "stall_speed": 34, "max_speed": 118, "lift_slope": 4.5, "lift_at_zero": 0.25, "lift_max": 1.4, "roll_rate": 55, "pitch_rate": 20, "yaw_rate": 7, "max_bank": 60, "max_load": 2.5, "gear_height": 2.6, "steer_rate": 0.35, "brake_decel": 4.0},
     "turn_rates": {"bank_30": 3.7, "bank_45": 6.4, "bank_60": 11.1}}
  ]
}
)json";
}

}  // namespace nq
