struct S;

struct S(u8);

struct S { a: u8, }

struct S<T> where T: X { a: T }

// A tuple struct's where clause follows its fields.
struct S<T>(T) where T: X;

struct S where;

enum E { A, B(u8), C { x: u8 }, D = 1 }

enum E {}

union U { a: u8 }

struct r#union;
