#pragma once
// A dolly: moves its object along a fixed track of world-space waypoints (fly-overs, the
// level preview). Put a VirtualCamera on the same object to shoot from it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CameraCart : public Component {
public:
    COMPONENT_CLONE(CameraCart)
    enum class PathType {
        Linear,      // straight between waypoints
        CatmullRom,  // a smooth curve through every waypoint
    };
    enum class PositionUnits {
        Distance,    // world units along the track
        Normalized,  // 0 at the first waypoint, 1 at the end (or back at the start when looping)
    };

    PathType pathType = PathType::Linear;
    PositionUnits positionUnits = PositionUnits::Distance;
    float position = 0;
    float speed = 0;  // position units per second
    // The track closes from the last waypoint back to the first and the cart goes round;
    // otherwise it stops at the ends.
    bool loop = false;
    bool faceAlongPath = false;  // turn the object to look along the track

    void SetWaypoints(std::vector<Vec3> points) { waypoints_ = std::move(points); }
    const std::vector<Vec3>& waypoints() const { return waypoints_; }

    float pathLength() const;
    // By distance along the track (wrapped when looping, clamped otherwise).
    Vec3 EvaluatePosition(float distance) const;
    Vec3 EvaluateTangent(float distance) const;  // unit length
    // `position` in world units along the track.
    float distance() const;

    // Moves `position` by speed × seconds, then places the object.
    void Advance(float seconds);
    void Place();

protected:
    void Start() override { Place(); }
    void Update() override;

private:
    struct Sample {
        float distance;
        float param;  // segment index + fraction
    };
    void Rebuild() const;
    int SegmentCount() const;
    Vec3 Point(float param) const;
    float ParamAt(float distance) const;

    std::vector<Vec3> waypoints_;
    // Arc-length table, rebuilt when the track or its shape settings change.
    mutable std::vector<Sample> samples_;
    mutable std::vector<Vec3> builtFrom_;
    mutable PathType builtType_ = PathType::Linear;
    mutable bool builtLoop_ = false;
    mutable bool built_ = false;
};

}  // namespace engine
