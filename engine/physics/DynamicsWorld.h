#pragma once
// Bullet's discrete world, less work this engine never needs.
#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Bullet's own pass, less its damping of bodies without damping: drag is applied by the
    // engine before the step, so Bullet's damping stays zero (and its extra damping off),
    // and scaling by pow(1, dt) twice per body only cost time.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject()) continue;
            if (body->getLinearDamping() != btScalar(0) || body->getAngularDamping() != btScalar(0))
                body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }

    // Bullet predicts every body's motion here to find those past their swept-sphere
    // threshold. Fast bodies are swept by the world after each step instead, so bodies keep
    // a zero threshold and the prediction would be thrown away. Any body that does carry a
    // threshold gets Bullet's own pass.
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
    }
};

}  // namespace engine::physics
