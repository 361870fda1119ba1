dyn Tr + Send

impl Tr + Send

Tr + Send

(Tr) + Send

dyn Tr
