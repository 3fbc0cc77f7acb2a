#pragma once
// Registers the scene components the worker figures and their world carry, by type name: the colliders,
// rigidbody, path agent, path requester, grid settings, floor surfaces and graph-modifier regions of the
// engine, and the worker layer's own components.

void RegisterWorkerComponents();
